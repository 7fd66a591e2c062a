#pragma once
// The language server's messages on a byte stream: each a header of "Name: value" lines ended by
// an empty line (lines end with CR LF), of which Content-Length gives the length in bytes of the
// JSON body that follows.

#include <QByteArray>
#include <QString>

#include <optional>

// The largest body taken; a longer one is skipped.
constexpr qint64 kMaxMessageBytes = qint64(512) * 1024 * 1024;

// A body, or what was wrong with a header (the message it began is skipped).
struct FramedMessage {
    QByteArray body;
    QString problem; // empty for a body
};

// Cuts a stream into messages, however the bytes come: several messages at once or one in many
// pieces. Each byte is looked at a bounded number of times. After a header without a valid
// Content-Length, whatever body followed it is skipped up to the next "Content-Length", where
// reading goes on.
class MessageReader {
public:
    void append(const QByteArray &bytes);

    // The next whole message, or nothing until more bytes come.
    std::optional<FramedMessage> next();

private:
    std::optional<FramedMessage> readHeader();

    QByteArray m_buffer;
    qsizetype m_position = 0; // where the next header or body begins
    qsizetype m_searched = 0; // how far the header's end was looked for
    qint64 m_bodyLength = -1; // of the body being waited for; -1 while reading a header
    qint64 m_skipping = 0;    // bytes of a refused body still to be thrown away
    bool m_resynchronising = false; // a header had no length: skipping to the next one
};

// A JSON body with its header, ready to be written.
QByteArray FrameMessage(const QByteArray &body);

#include "lsp/MessageFraming.h"

#include <QByteArrayList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A header longer than this is not a header: the stream is out of step and is dropped.
constexpr qsizetype kMaxFramingHeaderBytes = 8 * 1024;

const QByteArray kHeaderEnd = "\r\n\r\n"_ba;
const QByteArray kLengthName = "content-length"_ba;

// Where "Content-Length" (in any case) begins in the bytes from `from` on, or -1.
qsizetype findLengthName(const QByteArray &bytes, qsizetype from)
{
    const qsizetype last = bytes.size() - kLengthName.size();
    for (qsizetype at = from; at <= last; ++at) {
        if ((bytes[at] == 'c' || bytes[at] == 'C')
            && qstrnicmp(bytes.constData() + at, kLengthName.constData(), kLengthName.size()) == 0)
            return at;
    }
    return -1;
}

} // namespace

void MessageReader::append(const QByteArray &bytes)
{
    if (m_skipping > 0) {
        const qint64 skipped = std::min<qint64>(m_skipping, bytes.size());
        m_skipping -= skipped;
        m_buffer += bytes.sliced(skipped);
        return;
    }
    // What was taken already goes once it is most of the buffer, so that the copying stays in
    // proportion to the bytes read.
    if (m_position > 0 && m_position >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_position);
        m_searched -= m_position;
        m_position = 0;
    }
    m_buffer += bytes;
}

std::optional<FramedMessage> MessageReader::next()
{
    if (m_bodyLength < 0) {
        if (std::optional<FramedMessage> problem = readHeader())
            return problem;
        if (m_bodyLength < 0)
            return std::nullopt;
    }
    if (m_buffer.size() - m_position < m_bodyLength)
        return std::nullopt;
    FramedMessage message{.body = m_buffer.sliced(m_position, m_bodyLength), .problem = {}};
    m_position += m_bodyLength;
    m_searched = m_position;
    m_bodyLength = -1;
    return message;
}

std::optional<FramedMessage> MessageReader::readHeader()
{
    if (m_resynchronising) {
        // After a header without a length the body that followed it cannot be told from the next
        // header: the next message starts where the next Content-Length does.
        const qsizetype found = findLengthName(m_buffer, m_position);
        if (found < 0) {
            m_position = std::max(m_position, m_buffer.size() - (kLengthName.size() - 1));
            m_searched = m_position;
            return std::nullopt;
        }
        m_position = m_searched = found;
        m_resynchronising = false;
    }
    const qsizetype end = m_buffer.indexOf(kHeaderEnd, std::max(m_position, m_searched));
    if (end < 0) {
        m_searched = std::max(m_position, m_buffer.size() - (kHeaderEnd.size() - 1));
        if (m_buffer.size() - m_position <= kMaxFramingHeaderBytes)
            return std::nullopt;
        m_buffer.clear();
        m_position = m_searched = 0;
        return FramedMessage{.body = {}, .problem = u"a header without its end; the input so far is dropped"_s};
    }
    const QByteArrayList lines = m_buffer.sliced(m_position, end - m_position).split('\n');
    m_position = end + kHeaderEnd.size();
    m_searched = m_position;
    std::optional<qint64> length;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.first(colon).trimmed().toLower() != "content-length")
            continue;
        bool number = false;
        const qint64 value = line.sliced(colon + 1).trimmed().toLongLong(&number);
        if (number && value >= 0)
            length = value;
    }
    if (!length) {
        m_resynchronising = true;
        return FramedMessage{.body = {}, .problem = u"a header without a valid Content-Length"_s};
    }
    if (*length > kMaxMessageBytes) {
        const qint64 here = std::min<qint64>(*length, m_buffer.size() - m_position);
        m_position += here;
        m_skipping = *length - here;
        return FramedMessage{.body = {}, .problem = u"a message of %1 bytes, over the limit; skipped"_s.arg(*length)};
    }
    m_bodyLength = *length;
    return std::nullopt;
}

QByteArray FrameMessage(const QByteArray &body)
{
    return "Content-Length: "_ba + QByteArray::number(body.size()) + kHeaderEnd + body;
}

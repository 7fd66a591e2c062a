#pragma once
// What a later start of the program sends to the running one over the single-instance socket, and
// the reader of what arrives there. Anything can connect to the socket (any process of the same
// user), so the reader takes only the one request it knows and gives up on anything else as soon
// as the bytes show it, never holding more than the request's length.

#include <QByteArray>

// The request to show and raise the window, and the answer once it has been shown.
inline constexpr char kShowRequest[] = "show\n";
inline constexpr char kShownAnswer[] = "shown\n";

class InstanceRequestReader {
public:
    enum class State { Incomplete, Show, Invalid };

    // Takes the next bytes received, and tells what they make so far. Once the request is complete
    // or invalid, later bytes change nothing.
    State append(QByteArrayView bytes);
    State state() const { return m_state; }

private:
    QByteArray m_received;
    State m_state = State::Incomplete;
};

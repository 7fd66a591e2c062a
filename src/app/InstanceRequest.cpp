/*
 * Matches bytes as they arrive against kShowRequest and settles on Show or Invalid.
 */
#include "app/InstanceRequest.h"

InstanceRequestReader::State InstanceRequestReader::append(QByteArrayView bytes)
{
    if (m_state != State::Incomplete)
        return m_state;
    const QByteArrayView request(kShowRequest);
    const qsizetype wanted = request.size() - m_received.size();
    m_received.append(bytes.first(std::min(bytes.size(), wanted)));
    // With "sh" received, "ow\nX" has one byte past the 3 still wanted, so the state becomes
    // Invalid, not Show.
    if (!request.startsWith(m_received) || bytes.size() > wanted)
        m_state = State::Invalid;
    else if (m_received.size() == request.size())
        m_state = State::Show;
    return m_state;
}

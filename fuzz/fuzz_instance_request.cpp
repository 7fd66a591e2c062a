// The reader of what a later start sends over the single-instance socket, fed any bytes in any
// pieces: it says Show only for the exact request, in however many pieces it came, and once it
// has decided, later bytes never change its mind.
#include "app/InstanceRequest.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_instance_request: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte chooses the size of the pieces; the rest is what arrives.
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 8;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    InstanceRequestReader reader;
    InstanceRequestReader::State decided = InstanceRequestReader::State::Incomplete;
    qsizetype decidedAt = -1;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const InstanceRequestReader::State state = reader.append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        if (decided != InstanceRequestReader::State::Incomplete && state != decided)
            fail("a decision changed");
        if (decided == InstanceRequestReader::State::Incomplete && state != decided) {
            decided = state;
            decidedAt = at;
        }
    }
    const QByteArrayView request(kShowRequest);
    if (decided == InstanceRequestReader::State::Show) {
        // The request, exactly, up to the piece it was decided in.
        const QByteArrayView received = bytes.first(std::min(bytes.size(), decidedAt + piece));
        if (received != request)
            fail("Show for bytes that are not the request");
    }
    if (bytes == request && decided != InstanceRequestReader::State::Show)
        fail("the request itself not read as Show");
    if (decided == InstanceRequestReader::State::Incomplete && !request.startsWith(bytes))
        fail("still waiting after bytes that can no longer make the request");
    return 0;
}

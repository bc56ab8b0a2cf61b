// Keys decoded from redirected input: 10 MB without a line end, from a file
// through the descriptor source, against the same bytes from memory. The
// descriptor source should stay within a small factor (about 2) of the memory
// one: the system calls are spread over blocks, not paid per byte.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/fd_io.h"
#include "platform/key_decoder.h"

namespace acbus {
namespace {

constexpr std::size_t INPUT_BYTES = 10 * 1024 * 1024;

std::size_t decode_all(KeyDecoder& decoder) {
    std::size_t keys = 0;
    while (next_key(decoder, WAIT_FOREVER).kind == KeyEvent::Kind::key) ++keys;
    return keys;
}

void BM_keys_from_memory(benchmark::State& state) {
    const std::string input(INPUT_BYTES, '7');
    for (auto _ : state) {
        auto at = std::make_shared<std::size_t>(0);
        KeyDecoder decoder;
        decoder.source = [&input, at](int) {
            if (*at == input.size()) return ByteRead{};
            return ByteRead{ByteRead::Kind::byte, static_cast<std::uint8_t>(input[(*at)++])};
        };
        benchmark::DoNotOptimize(decode_all(decoder));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * INPUT_BYTES));
}

void BM_keys_from_file(benchmark::State& state) {
    std::FILE* file = std::tmpfile();
    const std::string input(INPUT_BYTES, '7');
    std::fwrite(input.data(), 1, input.size(), file);
    std::fflush(file);
    for (auto _ : state) {
        std::rewind(file);
        KeyDecoder decoder;
        decoder.source = fd_byte_source(fileno(file));
        benchmark::DoNotOptimize(decode_all(decoder));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * INPUT_BYTES));
    std::fclose(file);
}

BENCHMARK(BM_keys_from_memory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_keys_from_file)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace acbus

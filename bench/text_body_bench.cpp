// Flash contents cross the connection as text, one number for each byte.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"
#include "support/ratio.h"

namespace {

constexpr size_t kSmall = 8 << 10;
constexpr size_t kLarge = 1 << 20;

using Bytes = std::vector<uint8_t>;

Bytes randomBytes(size_t count) {
  std::mt19937 random;
  Bytes bytes(count);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// The array lies in a structure, as it does in a request.
void writeBuffer(STPMessage* message, const Bytes& bytes) {
  const int count = static_cast<int>(bytes.size());
  stp_ascii_put_struct_begin(message, "buffer");
  stp_ascii_put_u32(message, "count", count);
  stp_ascii_put_array_begin(message, "data", count);
  stp_ascii_put_elems(message, bytes);
  stp_ascii_put_array_end(message);
  stp_ascii_put_struct_end(message);
  message->finalize(1);
}

// Takes the packet in, as the transport would, and reads it.
Bytes readBuffer(const STPMessage& sent) {
  STPReceivedMessage message(sent.storage.data(), sent.header.header_length, sent.header.body_length);
  char* outside_buffer = nullptr;
  char* outside_data = nullptr;
  stp_ascii_get_struct_begin(&message, &outside_buffer, "buffer");
  benchmark::DoNotOptimize(stp_ascii_get_u32(&message, "count"));
  Bytes bytes(stp_ascii_get_array_begin(&message, &outside_data, "data"));
  bytes.resize(stp_ascii_parse_elems(&message, bytes));
  stp_ascii_get_array_end(&message, &outside_data);
  stp_ascii_get_struct_end(&message, &outside_buffer);
  return bytes;
}

void printEach(const Bytes& bytes, std::string& text) {
  char* out = text.data();
  for (const uint8_t byte : bytes) out += std::snprintf(out, sizeof "0xff ", "0x%x ", byte);
}

void snprintfLoop(benchmark::State& state) {
  const Bytes bytes = randomBytes(kSmall);
  std::string text(kSmall * sizeof "0xff ", '\0');
  for (auto _ : state) {
    printEach(bytes, text);
    benchmark::DoNotOptimize(text.data());
  }
}

void strtoulLoop(benchmark::State& state) {
  std::string text(kSmall * sizeof "0xff ", '\0');
  printEach(randomBytes(kSmall), text);
  Bytes bytes(kSmall);
  for (auto _ : state) {
    char* next = text.data();
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(std::strtoul(next, &next, 0));
    benchmark::DoNotOptimize(bytes.data());
  }
}

void writeArray(benchmark::State& state) {
  const Bytes bytes = randomBytes(kSmall);
  for (auto _ : state) {
    STPMessage message("verify");
    writeBuffer(&message, bytes);
    benchmark::DoNotOptimize(message.storage.data());
  }
}

void readArray(benchmark::State& state) {
  const Bytes bytes = randomBytes(kSmall);
  STPMessage message(nullptr);
  writeBuffer(&message, bytes);
  Bytes read;
  for (auto _ : state) read = readBuffer(message);
  if (read != bytes) state.SkipWithError("the array was misread");
}

// Both sizes go through the same MiB, so that the processor cannot learn the small one by heart.
Workload roundTrips(const char* name, size_t size) {
  const auto run = [size](benchmark::State& state) {
    const Bytes all = randomBytes(kLarge);
    std::vector<Bytes> pieces;
    for (size_t at = 0; at < kLarge; at += size) pieces.emplace_back(&all[at], &all[at] + size);
    for (auto _ : state) {
      for (const Bytes& piece : pieces) {
        STPMessage message(nullptr);
        writeBuffer(&message, piece);
        if (readBuffer(message) != piece) return state.SkipWithError("the array was misread");
      }
    }
  };
  return {name, run, kLarge};
}

// By default the C library gives large blocks back to the system and keeps small ones. The large body alone would then
// pay for fresh pages in every round, at a price that depends on the kernel (on a virtual machine, ten times that of
// the work itself) and says nothing of how our code scales.
void keepFreedMemory() {
  constexpr int kAboveAnyBody = 32 << 20;
  mallopt(M_MMAP_THRESHOLD, kAboveAnyBody);
  mallopt(M_TRIM_THRESHOLD, 4 * kAboveAnyBody);
}

}  // namespace

int main(int argc, char** argv) {
  keepFreedMemory();
  return checkRatios(
      argc, argv,
      {
          {"writing 8 KiB: times as fast as one snprintf for each element",
           {"snprintf loop", snprintfLoop, kSmall},
           {"write 8 KiB", writeArray, kSmall},
           atLeast(10)},
          {"reading 8 KiB: times as fast as a strtoul loop",
           {"strtoul loop", strtoulLoop, kSmall},
           {"read 8 KiB", readArray, kSmall},
           atLeast(3)},
          {"cost of a byte in a 1 MiB body against one in an 8 KiB body, on a warm heap",
           roundTrips("round trips of 1 MiB", kLarge), roundTrips("round trips of 8 KiB", kSmall), atMost(1.5)},
      });
}

/*
 * Packs typed values into one growing block and unpacks them again. Writers make room first, pad
 * where alignment asks for it and then store, while readers go through `take`, which cuts each
 * request to the data present and moves the offset along. Growth replaces the block, so writers
 * that accept a caller's pointer first copy a source that lies inside the buffer. Values put at an
 * offset past the write position stay out of the readers' reach until that position moves beyond
 * them.
 */
#include "shared/libcxxutil/containers/ut_byte_buf.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

#include "shared/core/fatal.h"
#include "shared/text/duplicate.h"

namespace {

constexpr int kWordSize = 4;
constexpr int kFirstGrowthSlack = 14;

int alignmentOf(int element_size) {
  if (element_size == 8) return kWordSize;
  return element_size == 2 || element_size == 4 ? element_size : 1;
}

// The alignment must be a power of two. Offset 5 with alignment 4 adds -5 & 3 = 3 and gives 8; an
// aligned offset adds 0.
int64_t alignUp(int64_t offset, int alignment) { return offset + (-offset & (alignment - 1)); }

int64_t bytesIn(int count, int size) { return int64_t{std::max(count, 0)} * std::max(size, 0); }

// Copies elements between the host's form and the stored one, in either direction. They are zero-extended or cut
// when the sizes differ, and become zero when no integer has the size in common.
void convertElements(char* dst, int dst_size, const char* src, int src_size, int count, bool low_word_first) {
  const int64_t dst_bytes = bytesIn(count, dst_size);
  // Also keeps a null `src` away from memcpy, as an absent array comes with a count of 0.
  if (dst_bytes == 0) return;
  const int common = std::min(dst_size, src_size);
  const bool is_narrow_integer = common == 1 || common == 2 || common == 4;
  if (dst_size == src_size && (is_narrow_integer || common == 8)) {
    std::memcpy(dst, src, dst_bytes);
    if (common != 8 || low_word_first) return;
    for (char* at = dst; at != dst + dst_bytes; at += common) std::swap_ranges(at, at + kWordSize, at + kWordSize);
    return;
  }
  std::memset(dst, 0, dst_bytes);
  if (!is_narrow_integer) return;
  // The lowest bytes come first, so copying the common ones keeps the low end of the value: a
  // stored 2-byte 0xFFFF read into 4 bytes gives 65535, not -1.
  for (int64_t i = 0; i < count; ++i) std::memcpy(dst + i * dst_size, src + i * src_size, common);
}

}  // namespace

// Storage and positions

UTByteBuf::UTByteBuf(int capacity) : begin_(gen_alloc<char>(std::max(capacity, 0))), capacity_(std::max(capacity, 0)) {}

UTByteBuf::UTByteBuf(const void* bytes, int n) {
  if (!bytes || n <= 0) return;
  begin_.reset(static_cast<char*>(gen_memdup(bytes, n)));
  capacity_ = write_ = n;
}

char* UTByteBuf::grow(int n) {
  growBy(std::max(n, 0));
  return data() + write_;
}

void UTByteBuf::growBy(int64_t n) {
  if (n > INT_MAX - capacity_) gen_out_of_memory(capacity_ + n);
  // A request for 10 bytes turns a capacity of 100 into 210, and one of 0 into 24. After the check
  // above, capping at INT_MAX still adds `n`.
  const int64_t wanted = n + (capacity_ == 0 ? kFirstGrowthSlack : int64_t{2} * capacity_);
  const auto capacity = static_cast<int>(std::min<int64_t>(wanted, INT_MAX));
  // A new block and a copy, not the C library's resize: glibc's realloc takes its new block past the per-thread
  // cache, so that the buffer of every message that grows would later be freed the slow way.
  Owned<char> grown(gen_alloc<char>(capacity));  // zero-filled
  // The whole storage is copied, not just the data, because values put at an offset may lie past
  // the write position.
  if (begin_) std::memcpy(grown.get(), data(), capacity_);
  begin_ = std::move(grown);
  capacity_ = capacity;
}

int UTByteBuf::seekWrite(int offset) {
  GEN_ASSERT(offset >= 0);
  if (offset > capacity_) growBy(offset - capacity_);
  return std::exchange(write_, offset);
}

int UTByteBuf::skip(int n) {
  return std::exchange(read_, static_cast<int>(std::clamp<int64_t>(int64_t{read_} + n, 0, write_)));
}

void UTByteBuf::seekReadFromEnd(int n) { read_ = write_ - std::clamp(n, 0, write_); }

void UTByteBuf::limit(int n) { write_ = read_ + std::clamp(n, 0, capacity_ - read_); }

void UTByteBuf::compact() {
  if (read_ == 0) return;
  std::memmove(data(), data() + read_, capacity_ - read_);
  // `remaining` depends on both positions, so the read position is reset last.
  write_ = remaining();
  read_ = 0;
}

// Writing

// Bytes of this buffer could move or be overwritten while they are written: `*source` is then pointed at a copy.
Owned<char> UTByteBuf::copyIfOwn(const void** source, int64_t n) const {
  const std::less<const void*> before;
  if (n == 0 || before(*source, data()) || !before(*source, data() + capacity_)) return nullptr;
  Owned<char> copy(static_cast<char*>(gen_memdup(*source, n)));
  *source = copy.get();
  return copy;
}

void UTByteBuf::putInt64(uint64_t value) {
  // Swaps the halves so that the high word goes out first: 0x0000000100000002 is stored as the
  // words 1 and 2.
  if (!lowWordFirst) value = std::rotl(value, 32);
  putInt32(static_cast<uint32_t>(value));
  putInt32(static_cast<uint32_t>(value >> 32));
}

void UTByteBuf::putRaw(std::string_view bytes) {
  if (bytes.empty()) return;
  const void* source = bytes.data();
  const Owned<char> copy = copyIfOwn(&source, std::ssize(bytes));
  std::memcpy(reserve(std::ssize(bytes)), source, bytes.size());
  write_ += static_cast<int>(bytes.size());
}

void UTByteBuf::putString(const char* s) {
  // The NUL is counted, so an empty string has length 1 and stays distinct from null.
  const size_t size = s ? std::strlen(s) + 1 : 0;
  const void* source = s;
  // Taken before the length word is put, as that could overwrite the text or move the block.
  const Owned<char> copy = copyIfOwn(&source, static_cast<int64_t>(size));
  putInt32(static_cast<uint32_t>(size));
  putRaw({static_cast<const char*>(source), size});
}

void UTByteBuf::putArray(const void* elements, int count, int size) {
  const int64_t n = bytesIn(count, size);
  const Owned<char> copy = copyIfOwn(&elements, n);
  if (lowWordFirst) putByte(static_cast<uint8_t>(size));
  // The extra `size - 1` bytes cover the widest padding. With `lowWordFirst` set, a write position
  // of 4 and 4-byte elements, the size byte goes to offset 4 and the elements start at 8.
  char* at = reserve(n + size - 1) + (alignUp(write_, alignmentOf(size)) - write_);
  convertElements(at, size, static_cast<const char*>(elements), size, count, lowWordFirst);
  commit(at + n);
}

void UTByteBuf::putCountedArray(const void* elements, int count, int size) {
  const Owned<char> copy = copyIfOwn(&elements, bytesIn(count, size));
  putInt32(count);
  putArray(elements, count, size);
}

int UTByteBuf::putInt32At(int* offset, uint32_t value) {
  GEN_ASSERT(*offset >= 0);
  const int64_t end = alignUp(*offset, kWordSize) + kWordSize;
  if (end > capacity_) growBy(end - capacity_);
  std::memcpy(data() + end - kWordSize, &value, kWordSize);
  return *offset = static_cast<int>(end);
}

int UTByteBuf::putInt64At(int* offset, uint64_t value) {
  if (!lowWordFirst) value = std::rotl(value, 32);
  putInt32At(offset, static_cast<uint32_t>(value));
  return putInt32At(offset, static_cast<uint32_t>(value >> 32));
}

int UTByteBuf::putArrayAt(int* offset, const void* elements, int count, int size) {
  const Owned<char> copy = copyIfOwn(&elements, bytesIn(count, size));
  // Borrows the write position so that `putArray` can do the work; the second `seekWrite` puts it
  // back and yields the end of the array.
  const int data_end = seekWrite(*offset);
  putArray(elements, count, size);
  return *offset = seekWrite(data_end);
}

// Reading

// Every read comes through here: the next `n` aligned bytes, or as many of them as the data has.
std::string_view UTByteBuf::take(int* offset, int alignment, int64_t n) const {
  // The start never exceeds the size of the data, so `substr` cannot throw. With 10 bytes of data,
  // a 4-byte read at offset 7 starts at 8, gets 2 bytes and leaves the offset at 10.
  const int64_t start = *offset < 0 ? write_ : std::min<int64_t>(alignUp(*offset, alignment), write_);
  const std::string_view bytes = view().substr(start, n);
  *offset = static_cast<int>(start + std::ssize(bytes));
  return bytes;
}

template <typename T>
T UTByteBuf::takeValue(int* offset) const {
  const std::string_view bytes = take(offset, sizeof(T), sizeof(T));
  T value = 0;
  if (bytes.size() == sizeof(T)) {
    std::memcpy(&value, bytes.data(), sizeof(T));
  } else if (std::has_single_bit(bytes.size())) {
    // Only 1 or 2 bytes can arrive here; 3 leftover bytes give 0, though the offset has moved past
    // them.
    bytes.copy(reinterpret_cast<char*>(&value), sizeof(T));
  }
  return value;
}

uint8_t UTByteBuf::peekByteAt(int* offset) const { return takeValue<uint8_t>(offset); }
uint16_t UTByteBuf::peekInt16At(int* offset) const { return takeValue<uint16_t>(offset); }
uint32_t UTByteBuf::peekInt32At(int* offset) const { return takeValue<uint32_t>(offset); }

uint64_t UTByteBuf::peekInt64At(int* offset) const {
  // Separate statements fix the order of the two reads, which operands of one expression would
  // not.
  const uint64_t first = peekInt32At(offset);
  const uint64_t second = peekInt32At(offset);
  return lowWordFirst ? second << 32 | first : first << 32 | second;
}

// The bytes of a counted string; none for a null or a broken one. Read as unsigned, a negative length is too long.
std::string_view UTByteBuf::takeString(int* offset) const {
  const uint32_t size = peekInt32At(offset);
  const std::string_view bytes = take(offset, 1, size);
  return bytes.size() == size ? bytes : std::string_view();
}

char* UTByteBuf::peekStringAt(int* offset) const {
  const std::string_view bytes = takeString(offset);
  return bytes.empty() ? nullptr : newCString(bytes);
}

const char* UTByteBuf::peekStringRefAt(int* offset) const {
  const std::string_view bytes = takeString(offset);
  // Requiring a NUL within the counted bytes keeps a reader of the C string from running past
  // them.
  return bytes.find('\0') == std::string_view::npos ? nullptr : bytes.data();
}

// The whole elements that are really there.
struct UTByteBuf::StoredArray {
  const char* elements = nullptr;
  int size = 0;
  int count = 0;
};

UTByteBuf::StoredArray UTByteBuf::takeArray(int* offset, int count, int size) const {
  const int stored_size = lowWordFirst ? peekByteAt(offset) : size;
  const std::string_view bytes = take(offset, alignmentOf(stored_size), bytesIn(count, stored_size));
  // A cut-off last element is dropped: 10 bytes of 4-byte elements give 2. The empty test also
  // avoids dividing by a stored size of 0.
  return {bytes.data(), stored_size, bytes.empty() ? 0 : static_cast<int>(bytes.size()) / stored_size};
}

void UTByteBuf::peekArrayAt(int* offset, void* dst, int count, int size) const {
  const StoredArray stored = takeArray(offset, count, size);
  auto* out = static_cast<char*>(dst);
  convertElements(out, size, stored.elements, stored.size, stored.count, lowWordFirst);
  std::fill(out + bytesIn(stored.count, size), out + bytesIn(count, size), '\0');
}

void* UTByteBuf::peekCountedArrayAt(int* offset, int* count, int size) const {
  // The stored count only bounds the read, and the allocation follows what was found: a count of a
  // million over 8 bytes of 4-byte elements gives 2.
  const StoredArray stored = takeArray(offset, static_cast<int32_t>(peekInt32At(offset)), size);
  char* out = gen_alloc<char>(bytesIn(stored.count, size));
  convertElements(out, size, stored.elements, stored.size, stored.count, lowWordFirst);
  *count = stored.count;
  return out;
}

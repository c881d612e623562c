#include "services/flash/interface/array_field.h"

#include <algorithm>

#include "shared/stp_transport/messages/stp_log.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"

namespace {

template <typename Element>
void assignZeros(ArrayField<Element>* array, int32_t n) {
  array->count = std::max(n, 0);
  array->data.reset(gen_alloc<Element>(array->count));
}

}  // namespace

template <typename Element>
ArrayField<Element>::ArrayField(const Element* source, int32_t n) {
  assignZeros(this, n);
  std::copy_n(source, count, data.get());
}

template <typename Element>
bool ArrayField<Element>::allocate(int32_t n) {
  assignZeros(this, n <= kMaxCount ? n : 0);
  return count == n;
}

template <typename Element>
void ArrayField<Element>::write(STPMessage* message) const {
  stp_ascii_put_u32(message, "count", count);
  stp_ascii_put_array_begin(message, "data", count);
  stp_ascii_put_elems(message, elements());
  stp_ascii_put_array_end(message);
}

template <typename Element>
void ArrayField<Element>::read(STPReceivedMessage* message) {
  const auto claimed = static_cast<int32_t>(stp_ascii_get_u32(message, "count"));
  char* outer = nullptr;
  assignZeros(this, std::min(claimed, stp_ascii_get_array_begin(message, &outer, "data")));
  count = stp_ascii_parse_elems(message, elements());
  if (count == 0) data.reset();
  stp_ascii_get_array_end(message, &outer);
}

template <typename Element>
void ArrayField<Element>::print(STPLog* log) const {
  log->append("{count:");
  log->appendHex32(count, false);
  log->append(" data:");
  for (const Element element : elements()) log->appendHex32(element, true);
  log->append("}");
}

template struct ArrayField<uint8_t>;
template struct ArrayField<uint16_t>;
template struct ArrayField<uint32_t>;

#include "services/flash/interface/address_field.h"

#include <array>

#include "shared/stp_transport/messages/stp_log.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"

void address_field_write(STPMessage* message, const gadr* address) {
  stp_ascii_put_elem_u64(message, gadr_to_u64(*address));
}

void address_field_read(STPReceivedMessage* message, gadr* address) {
  *address = gadr_from_u64(stp_ascii_parse_u64(message));
}

void address_field_write_binary(UTByteBuf* body, const gadr* address) {
  body->putInt32(address->lo);
  body->putInt32(address->hi);
}

void address_field_read_binary(UTByteBuf* body, gadr* address) {
  address->lo = body->getInt32();
  address->hi = body->getInt32();
}

// What "%.8x%.8x" makes of the high and the low word. Each address of a trace line comes here, so not through printf.
void address_field_print(STPLog* log, const gadr* address) {
  std::array<char, 16> digits;
  uint64_t value = gadr_to_u64(*address);
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value >>= 4) {
    *digit = "0123456789abcdef"[value & 0xF];
  }
  log->appendBytes(digits.data(), digits.size());
}

void address_field_print_hex(STPLog* log, const gadr* address) { log->printf("%x%x", address->lo, address->hi); }

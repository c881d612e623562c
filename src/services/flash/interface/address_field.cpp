#include "services/flash/interface/address_field.h"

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
void address_field_print(STPLog* log, const gadr* address) { log->appendHexDigits(gadr_to_u64(*address), 16); }

void address_field_print_hex(STPLog* log, const gadr* address) { log->printf("%x%x", address->lo, address->hi); }

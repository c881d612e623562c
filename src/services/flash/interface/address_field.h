#pragma once

#include "services/flash/gadr/gadr.h"

class STPLog;
class STPMessage;
class STPReceivedMessage;
class UTByteBuf;

// Text bodies: one 64-bit number without a name, inside the structure that the caller has opened.
void address_field_write(STPMessage* message, const gadr* address);
void address_field_read(STPReceivedMessage* message, gadr* address);

// Binary bodies: two 32-bit words, the low half first.
void address_field_write_binary(UTByteBuf* body, const gadr* address);
void address_field_read_binary(UTByteBuf* body, gadr* address);
inline void address_field_write_binary_copy(UTByteBuf* body, gadr address) {
  address_field_write_binary(body, &address);
}

// 16 hexadecimal digits.
void address_field_print(STPLog* log, const gadr* address);
inline void address_field_print_copy(STPLog* log, gadr address) { address_field_print(log, &address); }

// The low half and then the high half, without leading zeros.
void address_field_print_hex(STPLog* log, const gadr* address);

// These make an address a field of any message. As an output, it keeps the caller's value until there is a reply.
inline void writeRecord(STPMessage* message, const gadr& address) { address_field_write(message, &address); }
inline void readRecord(STPReceivedMessage* message, gadr* address) { address_field_read(message, address); }
inline void printValue(STPLog* log, gadr address) { address_field_print_copy(log, address); }
inline void resetOutput(gadr* /*address*/) {}

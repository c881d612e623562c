#include "services/flash/interface/einfo_field.h"

#include "shared/stp_transport/marshalling/fields.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"

void EInfoField::write(STPMessage* message) const {
  stp_ascii_put_u32(message, "id", id);
  stp_ascii_put_string(message, "str", str.get());
}

void EInfoField::read(STPReceivedMessage* message) {
  id = static_cast<int32_t>(stp_ascii_get_u32(message, "id"));
  str.reset(stp_ascii_get_string(message, "str"));
}

void EInfoField::print(STPLog* log) const {
  log->append("{id:");
  printValue(log, id);
  log->append(" str:");
  printValue(log, str.get());
  log->append("}");
}

#include "services/flash/dor4aze/srom_status.h"

#include <algorithm>

#include "services/flash/dor4aze/outcome.h"

namespace {

struct Failure {
  srom_status first;
  srom_status last;
  const char* text;
  int32_t id = EInfoId::kFailed;
};

constexpr Failure kFailures[] = {
    {0xF0000001, 0xF0000001, "Invalid protection state"},
    {0xF0000002, 0xF0000002, "Invalid eFuse address"},
    {0xF0000003, 0xF0000003, "Invalid flash page latch address"},
    {0xF0000004, 0xF0000004, "Unmapped flash address"},
    {0xF0000005, 0xF0000005, "Row is write protected", EInfoId::kWriteProtected},
    {0xF0000006, 0xF0000006, "IPC error"},
    {0xF0000007, 0xF0000007, "CM4 not ready for programming"},
    {0xF000000A, 0xF000000A, "Checksum error"},
    {0xF000000B, 0xF000000B, "IPC error"},
    {0xF000000F, 0xF000000F, "IPC parameter error"},
    {0xF0000021, 0xF0000021, "SFLASH procedure error"},
    {0xF0000090, 0xF0000092, "Suspend state error"},
    {0xF0000094, 0xF0000094, "API not available"},
    {srom::kNotErased, srom::kNotErased, "Row not erased"},
    {0, UINT32_MAX, "Unknown error"},
};

}  // namespace

void dor4aze_srom_status_to_einfo(srom_status status, einfo* error) {
  const srom_status code = status & srom::kCodeMask;
  const Failure& failure =
      *std::ranges::find_if(kFailures, [code](const Failure& row) { return row.first <= code && code <= row.last; });
  Outcome(error).fail(failure.id, "%s", failure.text);
}

#pragma once

#include <string>
#include <vector>

#include "shared/stp_transport/messages/stp_log.h"

// An STP log that keeps its lines.
class RecordingLog : public STPLog {
 public:
  std::vector<std::string> lines;

 private:
  void writeLine(const char* line) override { lines.push_back(line); }
};

#include "shared/libcxxutil/process/output_collector.h"

void OutputCollector::setWanted(bool wanted) {
  if (wanted != this->wanted()) buffer_ = wanted ? std::make_unique<UTByteBuf>() : nullptr;
}

void OutputCollector::attach(UTPipeHandle* pipe) {
  drain();
  pipe_.reset(pipe);
  reading_ = pipe != nullptr;
}

bool OutputCollector::startRead() {
  if (transfer_.active() || !transfer_.startRead(pipe_->getHandle(), block_.data(), block_.size())) return false;
  finishRead();
  return true;
}

void OutputCollector::finishRead() {
  const int bytes = transfer_.finish();
  keep(bytes);
  if (bytes >= 0) return;
  reading_ = false;
  pipe_->markClosed();
}

void OutputCollector::drain() {
  if (transfer_.active()) keep(transfer_.cancel());
}

void OutputCollector::keep(int bytes) {
  if (bytes > 0 && buffer_) buffer_->appendText(block_.data(), bytes);
}

#include "shared/config_files/config_hooks.h"

#include <utility>

#include "shared/view_path/operations.h"

ut_config_hooks::ut_config_hooks(void* user_data, decltype(destroy) destroy, decltype(is_defined) is_defined,
                                 decltype(get_value) get_value, decltype(eval_cmd) eval_cmd,
                                 decltype(include_filter) include_filter, decltype(open) open,
                                 decltype(write_header) write_header)
    : user_data(user_data),
      destroy(destroy),
      is_defined(is_defined),
      get_value(get_value),
      eval_cmd(eval_cmd),
      include_filter(include_filter),
      open(open),
      write_header(write_header) {}

ut_config_hooks::~ut_config_hooks() {
  if (destroy) destroy(user_data, kDestroyRecord);
}

void ut_config_hooks::dispose(ut_config_hooks* hooks, unsigned flags) {
  if (!hooks) return;
  if (const auto destroy = std::exchange(hooks->destroy, nullptr)) destroy(hooks->user_data, flags);
  if (flags & kFreeRecord) delete hooks;
}

bool HookCaller::isDefined(const char* name) const {
  return hooks_ && hooks_->is_defined && hooks_->is_defined(hooks_->user_data, name);
}

const char* HookCaller::getValue(const char* name) const {
  return hooks_ && hooks_->get_value ? hooks_->get_value(hooks_->user_data, name) : nullptr;
}

char* HookCaller::evalCmd(const char* command) const {
  return hooks_ && hooks_->eval_cmd ? hooks_->eval_cmd(hooks_->user_data, command) : nullptr;
}

bool HookCaller::includeFilter(const char* current, const char* path, int depth) const {
  return !hooks_ || !hooks_->include_filter || hooks_->include_filter(hooks_->user_data, current, path, depth);
}

FILE* HookCaller::open(const char* path, const char* mode) const {
  return hooks_ && hooks_->open ? hooks_->open(hooks_->user_data, path, mode) : V_fopen(path, mode);
}

void HookCaller::writeHeader(FILE* file, const char* prefix, bool flat) const {
  if (hooks_ && hooks_->write_header) hooks_->write_header(hooks_->user_data, file, prefix, flat);
}

#pragma once

#include "shared/core/allocation.h"
#include "shared/text/compare.h"
#include "shared/text/duplicate.h"

// A named value that other plugins can ask this program for. A subclass may work it out on demand.
class NameValueResolver {
 public:
  // A shared one goes along with every request for a service connection. Either text may be null.
  NameValueResolver(const char* name, const char* value, bool shared)
      : shared_(shared), name_(gen_strdup(name)), value_(gen_strdup(value)) {}
  virtual ~NameValueResolver() = default;

  virtual const char* getName() { return name_.get(); }
  virtual bool matches(const char* name) { return name && gen_streq(name, name_.get()); }

  // Null for a name that does not match. The text stays the resolver's.
  virtual const char* valueFor(const char* name) { return matches(name) ? value_.get() : nullptr; }

  bool isShared() const { return shared_; }

 private:
  bool shared_ = false;
  OwnedString name_;
  OwnedString value_;
};

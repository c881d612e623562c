#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// An argument vector as `main` gets it, for functions that rearrange one.
class Arguments {
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;

 public:
  Arguments(std::initializer_list<std::string> texts) : texts_(texts), argc(static_cast<int>(texts.size())) {
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
    argv = pointers_.data();
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  std::vector<std::string> now() const { return {argv, argv + argc}; }

  int argc = 0;
  char** argv = nullptr;
};

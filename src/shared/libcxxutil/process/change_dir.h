#pragma once

#include <string>

// Goes back, at the end of its scope, to the working directory in which it was made.
class UTChangeDir {
 public:
  UTChangeDir();
  UTChangeDir(const char* directory, bool create) : UTChangeDir() { change(directory, create); }
  virtual ~UTChangeDir();
  UTChangeDir(const UTChangeDir&) = delete;
  UTChangeDir& operator=(const UTChangeDir&) = delete;

  // Null does nothing. With `create`, missing directories are made first.
  void change(const char* directory, bool create);

  // Whether the last change has failed.
  bool failed() const { return failed_; }

 private:
  std::string saved_directory_;
  bool failed_ = false;
};

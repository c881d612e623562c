#pragma once

// An object that can be left to the library to delete when the process ends or the library is unloaded.
class DeleteAble {
 public:
  virtual ~DeleteAble() = default;
};

// Objects go by rising priority, then in the order of registration. There is no way back: do not delete `object`.
void register_delete_at_exit(DeleteAble* object, float priority);

// The exit handler that deletes them.
void zap_them();

#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/event_wait.h"
#include "shared/libcxxutil/event_loop/completion_listener.h"
#include "shared/libcxxutil/event_loop/idler.h"
#include "shared/libcxxutil/event_loop/listener_table.h"
#include "shared/libcxxutil/event_loop/object_listener.h"
#include "shared/libcxxutil/event_loop/select_set.h"
#include "shared/libcxxutil/event_loop/socket_listener.h"
#include "shared/libcxxutil/event_loop/timer_list.h"
#include "shared/libcxxutil/event_loop/timer_listener.h"
#include "shared/process/delete_at_exit.h"

// The event loop. It has no thread and no loop of its own: whoever waits runs its three passes. It owns none of its
// listeners, and any callback may add or remove listeners and run passes of its own.
class IdleNotifier : public DeleteAble {
 public:
  using MessageHandler = void (*)(platform::Window window);

  // The process-wide notifier, made on first use. Null for good once it has been destroyed, as it is when the library
  // is unloaded.
  static IdleNotifier* getGlobal();

  // `global` is for `getGlobal`: a second global notifier is a fatal error.
  explicit IdleNotifier(bool global = false);
  ~IdleNotifier() override;
  IdleNotifier(const IdleNotifier&) = delete;
  IdleNotifier& operator=(const IdleNotifier&) = delete;

  // --- Passes

  // Calls the idlers that are registered when it starts; with `nested`, those that idle in nested loops.
  void notifyIdle(bool nested);
  // Fires the timers that are due; with `nested`, those that fire in nested loops.
  void notifyTimers(bool nested);
  // Waits up to `ms` (negative: no limit) for sockets, handles and window input; a positive wait ends when the next
  // timer is due. With `dispatch` it calls the socket listeners that are ready; without, they stay ready.
  void notifySocketActivity(int ms, bool dispatch, bool nested_timers);
  // The three passes as a wait runs them: all idlers, the timers that fire in nested loops, and up to `ms` of waiting.
  void iterateInWait(int ms);

  // Call the socket listeners, or the object and completion listeners, that are ready. True when there was one.
  bool dispatchReady();
  bool dispatchObjects();

  // Whether `dispatchReady` has a socket listener to call, and whether one has buffered work.
  bool hasReadyListeners();
  bool hasPendingListeners();
  // In milliseconds; -1 when there is no timer.
  int nextTimerDelay(bool nested) const;

  // --- Listeners

  void addIdler(Idler* idler) { idlers_.insert(idler); }
  void removeIdler(Idler* idler) { idlers_.erase(idler); }

  // Adding a listener again moves it to the end and forgets its readiness.
  void addSocketListener(SocketListener* listener);
  void removeSocketListener(SocketListener* listener);

  // Each call adds one more periodic timer.
  void addTimer(TimerListener* listener, int interval_ms);
  // Removes all of the listener's timers; false when it has none.
  bool removeTimer(TimerListener* listener) { return timers_.remove(listener); }
  // Replaces the listener's timers by one that counts from now; false, adding nothing, when it has none.
  bool resetTimer(TimerListener* listener, int interval_ms);
  // Of the listener's earliest timer; -1 when it has none.
  int getTimerInterval(TimerListener* listener) const { return timers_.intervalOf(listener); }

  // Adding twice makes two entries. Removing takes out all of them, and is false when there was none.
  void addObjectListener(ObjectListener* listener) { objects_.append(listener); }
  bool removeObjectListener(ObjectListener* listener) { return objects_.remove(listener); }
  void addCompletionListener(CompletionListener* listener) { completions_.append(listener); }
  bool removeCompletionListener(CompletionListener* listener) { return completions_.remove(listener); }

  // Idlers, timers and socket listeners; during a pass, also the socket listeners that it has removed.
  int getListenerCount() const;

  // --- Completions

  // The handle of the first listener with this request id; 0 when there is none, or for the id 0.
  uint64_t findCompletionHandle(uint64_t request_id);
  // For a completion routine: gives `value` to every listener with this handle and marks it completed.
  void signalCompletion(uint64_t handle, uint64_t value);
  // Waits, without a limit, until the listener is signalled or is not registered. Calls `completed` of the others that
  // are signalled meanwhile, but not its own.
  void waitForCompletion(CompletionListener* listener);
  // The same wait, but calls its own `completed` and no other.
  void waitAndComplete(CompletionListener* listener);

  // --- Windows

  // Has socket notifications sent to a window of the caller's, as `WindowMessage::kExternalSocket` for the listeners
  // that are registered now, so that the caller's own message loop learns when to run a pass.
  void useExternalWindow(platform::Window window);
  // Each socket pass dispatches the timer messages of these windows.
  void addTimerWindow(platform::Window window) { timer_windows_.insert(window); }
  void removeTimerWindow(platform::Window window) { timer_windows_.erase(window); }
  // Called, unless null, when window input ends a wait.
  void setMessageHandler(MessageHandler handler) { message_handler_ = handler; }
  // The default message handler: drops the window's socket notifications.
  static void drainSocketMessages(platform::Window window);

  // Whether a socket pass tests readiness even when it neither dispatches nor has time to wait.
  void setAlwaysPoll(bool always) { _alwaysPoll = always; }
  bool getAlwaysPoll() const { return _alwaysPoll; }

 private:
  struct SocketFlags {
    int ready = 0;          // `platform::Readiness` bits
    bool selected = false;  // attached to an external window
  };

  // The object listeners that a socket pass waits for: their entries, and their handles in the same order.
  struct ObjectWaits {
    std::vector<size_t> indices;
    std::vector<platform::WaitHandle> handles;
  };

  void createWindow();
  void destroyWindow();

  // The steps of a socket pass. Those that return a bool say whether they found something to dispatch.
  bool armSockets(std::vector<platform::Socket>* to_restore);
  bool awaitEvents(int ms, const std::vector<platform::Socket>& to_restore);
  ObjectWaits activeObjects();
  void restoreSockets(const std::vector<platform::Socket>& sockets);
  bool takeWaitResult(const platform::WaitResult& result, const ObjectWaits& waits);
  void dispatchWindowMessages();
  bool testReadiness();
  bool dispatchSocket(size_t index);

  bool isRegistered(const CompletionListener* listener);
  bool takeCompletion(const CompletionListener* listener);
  bool completeOthersBefore(const CompletionListener* awaited);

  std::set<Idler*> idlers_;
  TimerList timers_;
  ListenerTable<SocketListener, SocketFlags> sockets_;
  ListenerTable<ObjectListener, bool> objects_;          // flag: signalled
  ListenerTable<CompletionListener, bool> completions_;  // flag: completed
  gen_selectset select_set_;
  bool _alwaysPoll = false;

  platform::Window _sockwin = noWindow();          // receives the socket notifications
  platform::Window _created_sockwin = noWindow();  // ours to destroy
  MessageHandler message_handler_ = drainSocketMessages;
  std::set<platform::Window> timer_windows_;

  static platform::Window noWindow() { return reinterpret_cast<platform::Window>(0xFFFFFFFF); }
};

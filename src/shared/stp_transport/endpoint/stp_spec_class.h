#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/allocation.h"
#include "shared/core/ref.h"
#include "shared/core/scope_guard.h"
#include "shared/stp_transport/endpoint/stp_interface.h"
#include "shared/stp_transport/messages/stp_log.h"
#include "shared/stp_transport/messages/stp_message.h"
#include "shared/stp_transport/transport/stp_error.h"

class RetryCondition;
class RetryHandler;
class STPSpecClass_HandleMessages;
class STPTransport;

// One end of one negotiated interface on one virtual connection: a transport, a local RN and a remote RN. A subclass
// describes its interface, handles what arrives and adds a sender for each message that it sends.
//
// An endpoint is made with `new` and one reference, and deletes itself with the last. It is re-entrant: while a sender
// waits, requests are delivered. Every `RetryHandler*` and `STPError*` argument may be null unless noted.
class STPSpecClass {
 public:
  STPSpecClass(const STPSpecClass&) = delete;
  STPSpecClass& operator=(const STPSpecClass&) = delete;

  // Life and connection (stp_spec_class.cpp)

  // Both do nothing once the endpoint is being destroyed. An endpoint that only its delayed packets keep alive goes
  // when its connection has ended.
  STPSpecClass* ref();
  void unref();
  int getRefCount() const { return ref_count_; }

  // Attaches to `transport`, or with null detaches. An RN of 0 selects the default; `report_id` marks this endpoint's
  // activity in the host log. What has been negotiated stays; packets put off on another route are given up.
  void setTransport(STPTransport* transport, int local_rn, int remote_rn, int report_id);
  void setReportId(int report_id) { report_id_ = report_id; }
  STPTransport* getTransport() const { return transport_.get(); }
  int getLocalRN() const { return local_rn_; }
  int getRemoteRN() const { return remote_rn_; }

  // Takes both directions of the virtual connection down for good and, if one was up, calls `onDisconnect`.
  void disconnect();
  void markSendDown() { send_up_ = false; }
  void markReceiveDown() { receive_up_ = false; }
  bool isSendDown() const { return !send_up_; }
  bool isReceiveDown() const { return !receive_up_; }
  bool isDisconnected() const { return !send_up_ && !receive_up_; }

  // The handler of senders that are given none. Setting takes ownership of `rt`, which must not be null and then
  // outlasts changes of the transport. A handler that is replaced during a call lives on until the calls have returned.
  virtual void setRetryHandler(RetryHandler* rt);
  virtual RetryHandler* getRetryHandler();

  // Logging (stp_spec_class.cpp). Logs stay their creator's and must outlive the endpoint.

  // Sets both logs; null selects the default log, which only posts to the host log.
  void setLog(STPLog* log);
  // Null switches one direction off.
  void setSendLog(STPLog* log) { send_log_ = log; }
  void setReceiveLog(STPLog* log) { receive_log_ = log; }
  void setLogGrowable(bool growable);

  // The log to write to, or null when nobody would see the line: then do not format one.
  STPLog* sendLog() const { return ifHeard(send_log_); }
  STPLog* receiveLog() const { return ifHeard(receive_log_); }

  const char* getLogName() const { return log_name_.get(); }

  // Marks in the host log that a message is being sent, or has been received.
  void logActivity(bool sending) const;

  // Tables (tables.cpp)

  const char* getGroupName() const { return interface_.group_name; }
  int getReceiveCount() const { return static_cast<int>(interface_.receive_table.size()); }

  // kNoMessageId when no receive row has that name.
  int msgIdByName(const char* name, int length) const;
  int receiveIdByName(const char* name) const;
  // "" when no receive row has that id.
  const char* receiveNameById(int id) const;

  // The send row of that name, else a message that only the peer lists, else null. Rows last as long as the endpoint.
  STPMessageTableEntry* findSendRow(const char* name);
  STPMessageTableEntry* findSendRowN(const char* name, int length);

  // By index in the interface's lists: the negotiated send row, the peer's number for a tag (or kNoTag), and the names
  // of the host-log scopes in which a message is sent and handled.
  STPMessageTableEntry* sendRow(size_t index) { return &send_rows_[index].entry; }
  int peerTag(size_t index) const { return tag_map_[index]; }
  const char* sendTraceName(size_t index) const { return send_trace_names_[index].get(); }
  const char* receiveTraceName(size_t index) const { return receive_trace_names_[index].get(); }

  // Sending (sending.cpp). A sender holds a reference and an STP_RetryCondition, calls `sendBegin`, ends the line that
  // this left open in `sendLog()`, builds and sends the message, calls `sendEnd`, and awaits a reply in a `nestedCall`.

  // Checks that `row` can be sent now; false with `err` set when not. Fills a null `*pRt` with the endpoint's handler.
  // A synchronous send counts as a nested call, and has `cond` installed on `*pRt`, until `sendEnd`.
  [[nodiscard]] bool sendBegin(STPMessageTableEntry* row, bool synchronous, RetryHandler** pRt, RetryCondition* cond,
                               STPError* err);
  // `sent` is the sequence of the message, 0 when sending failed, or -1 when nobody asked; returns `sent != 0`.
  bool sendEnd(STPMessageTableEntry* row, bool synchronous, RetryHandler* rt, RetryCondition* cond, int sent);

  // The number of synchronous exchanges in progress; `nestedCall` counts as one until its result goes out of scope.
  int getCallDepth() const { return call_depth_; }
  auto nestedCall() {
    ++call_depth_;
    return ScopeGuard([this] { --call_depth_; });
  }

  // Negotiation and control messages (negotiation.cpp, control.cpp)

  // Sends our lists and waits for the peer's. Without `rt` the waits end only with the connection.
  void negotiate(RetryHandler* rt, STPError* err);
  void sendNegotiate(bool synchronous, RetryHandler* rt, STPError* err);
  // False when the wait has failed.
  bool awaitTags(RetryHandler* rt, STPError* err);
  // Negotiates with nobody: ids and tags stay our own.
  void negotiateLocal(RetryHandler* rt);
  bool isNegotiated() const { return negotiated_; }

  // What the peer said of itself; the texts are null before that, and the stamp also when it sent none.
  const char* peerName() const { return peer_name_.get(); }
  const char* peerVersionStamp() const { return peer_version_stamp_.get(); }

  // Fetches the peer's format texts into the send rows.
  void requestInterface(RetryHandler* rt, STPError* err);
  bool hasPeerInterface() const { return interface_received_; }

  // A barrier: returns when the peer has called it too.
  void synchronize(RetryHandler* rt, STPError* err);

  // Receiving (delivery.cpp)

  // Handles a packet and sends the reply that it wants, unless the connection that brought it has ended meanwhile.
  // False when it must wait until nested calls have unwound: the endpoint then stays alive until the packet is offered
  // again, or the connection ends.
  [[nodiscard]] bool deliver(STPReceivedMessage* msg, int type, int id);

  // Stops waiting for the packets that it has put off, which the transport has discarded. This may delete the endpoint.
  void forgetDelayed();

  // The handlers of the three control messages.
  void receiveNegotiate(STPReceivedMessage* msg);
  void replyInterface(STPReceivedMessage* msg, STPMessage* reply);
  void receiveSync();

 protected:
  explicit STPSpecClass(const STPInterface& description = {});
  virtual ~STPSpecClass();

  virtual void onDisconnect() {}
  virtual int defaultLocalRN() = 0;
  virtual int defaultRemoteRN() = 0;

  // Called around each of the three handlers.
  virtual void enterHandler() {}
  virtual void leaveHandler() {}

  // `reply` is null when none is wanted, and `id` is the peer's word: it may name no row. The defaults warn.
  virtual void handleAsciiMessage(STPReceivedMessage* msg, STPMessage* reply, int id);
  virtual void handleBinaryMessage(STPReceivedMessage* msg, STPMessage* reply, int id);
  virtual uint8_t handleCommandMessage(STPReceivedMessage* msg, STPMessage* reply, int id, int action);

 private:
  struct SendRow {
    STPMessageTableEntry entry;
    OwnedString peer_format = {};  // what `entry.format` points to once the peer has told it
  };

  static constexpr STPError kNoTransport = {"Attempted send on NULL transport.", STPError::kMisuse};

  void installRetryHandler(RetryHandler* rt);
  void replaceRetryHandler(std::unique_ptr<RetryHandler> rt);
  STPLog* ifHeard(STPLog* log) const;
  const char* groupNameForLog() const { return interface_.group_name ? interface_.group_name : "NULL groupName"; }
  template <typename... Arguments>
  void logLine(STPLog* log, const char* format, Arguments... arguments);

  const STPMessageTableEntry* receiveRow(int id) const;
  SendRow* sendRowNamed(std::string_view name);
  void nameTraces();

  STPError whyNotSendable(const STPMessageTableEntry& row) const;

  std::unique_ptr<STPMessage> newControlMessage(STPControlId id, int flags) const;
  void writeLists(STPMessage* message) const;
  void mapTags(STPReceivedMessage* msg);
  void mapMessages(STPReceivedMessage* msg);
  void logFormats();
  void takeFormats(STPReceivedMessage* reply);
  [[nodiscard]] bool waitUntil(const bool& done, RetryHandler* rt, STPError* err);

  void handleAndReply(STPReceivedMessage* msg, int type, int id, const STPMessageTableEntry* row);
  void callHandler(STPReceivedMessage* msg, STPMessage* reply, int type, int id);
  void handleControl(STPReceivedMessage* msg, STPMessage* reply, int id);
  void delay(STPReceivedMessage* msg, const STPMessageTableEntry* row);
  void finishDelayed(const STPReceivedMessage* msg, const STPMessageTableEntry* row);
  void note(const char* format, const STPReceivedMessage* msg, const STPMessageTableEntry* row) const;

  int ref_count_ = 1;
  bool destroying_ = false;

  const STPInterface interface_;
  std::vector<SendRow> send_rows_;
  std::map<std::string, SendRow, std::less<>> extra_rows_;  // what the peer receives and our send table lacks
  std::vector<int> tag_map_;

  bool negotiated_ = false;
  bool interface_received_ = false;
  bool sync_pending_ = false;
  OwnedString peer_name_;
  OwnedString peer_version_stamp_;
  int peer_flags_ = 0;

  STPLog default_log_;
  STPLog* send_log_ = &default_log_;
  STPLog* receive_log_ = &default_log_;
  OwnedString log_name_;
  std::vector<OwnedString> send_trace_names_;
  std::vector<OwnedString> receive_trace_names_;
  int report_id_ = 0;

  // The listener and the retry handler use the transport, so they are declared after it and go before it.
  Ref<STPTransport> transport_;
  std::unique_ptr<STPSpecClass_HandleMessages> listener_;
  std::unique_ptr<RetryHandler> retry_handler_;
  bool retry_handler_user_set_ = false;
  // Handlers replaced while a call may still be waiting on them.
  std::vector<std::unique_ptr<RetryHandler>> retired_handlers_;
  int local_rn_ = 0;
  int remote_rn_ = 0;
  bool send_up_ = true;
  bool receive_up_ = true;
  int call_depth_ = 0;
  int delayed_count_ = 0;
  Ref<STPSpecClass> delayed_self_;  // held while `delayed_count_` is above 0
};

// Writes one whole line to `log`, which may be null.
template <typename... Arguments>
void STPSpecClass::logLine(STPLog* log, const char* format, Arguments... arguments) {
  if (!log) return;
  log->logStart(this, log == send_log_);
  log->printf(format, arguments...);
  log->logEnd(this, log == send_log_);
}

#pragma once

#include <exception>
#include <map>

#include "host/codec.h"
#include "host/library.h"

namespace sim {

// The host's end of one service: negotiation, requests going in and host calls coming out.
class Connection {
 public:
  // The answer to a host call; no value withholds it until `answerWithheld`.
  using Answerer = std::function<std::optional<Body>(const std::string& call, const Fields& fields)>;
  using ReplyHandler = std::function<void(const Fields& reply)>;

  // Creates the service and negotiates, offering the host calls in `offered`; throws when either fails.
  Connection(Library& library, const std::string& service, std::vector<std::string> offered, Answerer answerer);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int handle() const { return handle_; }

  // Sends a request and serves host calls until its reply is there. Throws when none comes, and whatever the answerer
  // threw meanwhile.
  Fields request(const std::string& name, const Body& fields);

  // Sends a request without waiting. From inside the answerer it belongs to the host call being answered.
  void post(const std::string& name, const Body& fields, ReplyHandler on_reply);

  // Answers the host call that was withheld last.
  void answerWithheld(const Body& answer);

  void shutdown();

  // Leaves the message ids out of the requests, so that the service must go by their names.
  bool by_name = false;

 private:
  void send(Packet packet);
  void receive(std::string_view bytes);
  void dispatch(const Packet& packet);
  void answer(const Packet& call);
  void reply(const Packet& call, const Body& answer);

  Library& library_;
  std::vector<std::string> offered_;
  Answerer answerer_;
  int handle_ = -1;
  bool open_ = false;
  std::string unparsed_;
  int32_t last_sequence_ = 0;
  std::map<std::string, int32_t> request_ids_;
  std::map<int32_t, ReplyHandler> awaited_;  // by sequence
  const Packet* answering_ = nullptr;
  std::vector<Packet> withheld_;
  std::exception_ptr failure_;
};

}  // namespace sim

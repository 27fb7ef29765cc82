/*
 * Keeps service calls in a list under a mutex and hands out copies of it, with note_service_call()
 * tracing each call before adding it to a record, if one is given.
 */
#include "engine/services/service_record.h"

#include "engine/core/trace.h"

namespace eng {

void ServiceRecord::add(ServiceCall c) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(c));
}

std::vector<ServiceCall> ServiceRecord::calls(std::string_view service) const {
  std::lock_guard lock(mutex_);
  std::vector<ServiceCall> out;
  for (const ServiceCall& c : calls_)
    if (service.empty() || c.service == service) out.push_back(c);
  return out;
}

std::vector<std::string> ServiceRecord::names(std::string_view service) const {
  std::vector<std::string> out;
  // No lock is taken here: calls() locks mutex_ itself, and locking it twice on one thread would
  // deadlock.
  for (const ServiceCall& c : calls(service)) out.push_back(c.call);
  return out;
}

void ServiceRecord::clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void note_service_call(ServiceRecord* record, const char* service, const char* call, nlohmann::ordered_json args) {
  trace().emit("service", {{"service", service}, {"call", call}, {"args", args}});
  // args is moved only now, because the trace line above still reads it.
  if (record) record->add(ServiceCall{service, call, std::move(args)});
}

}  // namespace eng

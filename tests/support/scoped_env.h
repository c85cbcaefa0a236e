// An environment variable set or cleared for a scope: at its end the
// variable is as it was before, set to its old value (also an empty one) or
// not set at all.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace mirt_test {

class ScopedEnv {
 public:
  // A null `value` clears the variable.
  ScopedEnv(std::string name, const char* value) : m_name(std::move(name)) {
    if (const char* old = std::getenv(m_name.c_str())) m_old = old;
    Set(value);
  }
  ScopedEnv(std::string name, const std::string& value) : ScopedEnv(std::move(name), value.c_str()) {}
  ~ScopedEnv() { Set(m_old ? m_old->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  // Sets (or, for null, clears) the variable again within the scope.
  void Set(const char* value) const {
    if (value)
      setenv(m_name.c_str(), value, 1);
    else
      unsetenv(m_name.c_str());
  }

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

}  // namespace mirt_test

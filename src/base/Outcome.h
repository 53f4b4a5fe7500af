#pragma once
// What a core function returns: a value, or an error that a port can show to the user.
#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace corvix {

struct Error {
    QString text;
    int helpTopic = 0;
    int line = 0; // line of the input that caused it, 0 when none
};

template <typename T> class Outcome {
  public:
    Outcome(T value) : v_(std::move(value)) {}
    Outcome(Error e) : v_(std::move(e)) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(v_); }
    T& value() & { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const Error& error() const { return std::get<1>(v_); }

  private:
    std::variant<T, Error> v_;
};

template <> class Outcome<void> {
  public:
    Outcome() = default;
    Outcome(Error e) : e_(std::move(e)) {}
    bool ok() const { return !e_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *e_; }

  private:
    std::optional<Error> e_;
};

inline Error makeError(QString text, int helpTopic = 0, int line = 0) {
    return Error{std::move(text), helpTopic, line};
}

} // namespace corvix

#pragma once
/// The typed errors that operations throw when they cannot go on. Only the engine's hook boundary
/// catches them: it logs one line naming the error, the component and its object, then goes on.

#include <stdexcept>
#include <string>

namespace Engine {

/// Base of every error the engine and the framework throw.
class Error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  /// Short kind name for log lines ("MissingReferenceError", ...).
  virtual const char* Kind() const noexcept { return "Error"; }
};

/// A reference that reads as none was used.
class MissingReferenceError : public Error {
public:
  using Error::Error;
  const char* Kind() const noexcept override { return "MissingReferenceError"; }
};

/// An index outside the valid range.
class IndexError : public Error {
public:
  using Error::Error;
  const char* Kind() const noexcept override { return "IndexError"; }
};

/// An operation not valid in the current state (for example popping an empty stack).
class InvalidOperationError : public Error {
public:
  using Error::Error;
  const char* Kind() const noexcept override { return "InvalidOperationError"; }
};

/// A missing or duplicate key.
class KeyError : public Error {
public:
  using Error::Error;
  const char* Kind() const noexcept override { return "KeyError"; }
};

/// An argument outside what the operation accepts.
class ArgumentError : public Error {
public:
  using Error::Error;
  const char* Kind() const noexcept override { return "ArgumentError"; }
};

}  // namespace Engine

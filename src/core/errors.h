#pragma once
// The error kinds the library distinguishes. Callers catch by kind: a silent
// abort ends the user's action without a message, the others carry their text.
#include <stdexcept>
#include <string>

namespace cob {

// "The action did not take place": the user has already been told (or chose to
// stop). Carries no message of its own; nobody shows it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// A general error whose text is meant for the user ("Tipo de dado inválido!").
class UserError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by the database layer; the text is the database's own.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database itself could not do the work: busy or locked past the wait,
// full, an input/output error, out of memory, read-only or damaged, or a key
// drawn from a sequence found already in use. No statement's data is at
// fault, so no single row may be skipped for it: the action that met it stops
// as a whole (and retrying it later may succeed).
class DatabaseFailure : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// File creation, reading, writing, renaming.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace cob

#pragma once

#include <QString>

#include <exception>

// The text a screen shows for a failed middleware call, whatever form the failure took: the error
// record's message for a refusal, the reader's message for an answer that could not be read, the
// exception's own text otherwise.
QString failureText(const std::exception_ptr& failure);

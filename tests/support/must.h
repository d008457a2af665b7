#pragma once
// The value of a rule that must go through: a refusal fails the test by
// throwing with the refusal's text (inside CheckFailureAtEveryStatement too).
#include "core/outcome.h"

#include <stdexcept>

template <class T>
T Must(const Outcome<T>& o)
{
    if (!o) throw std::runtime_error(("refused: " + o.refusal()).toStdString());
    return *o;
}
inline void Must(const Outcome<>& o)
{
    if (!o) throw std::runtime_error(("refused: " + o.refusal()).toStdString());
}

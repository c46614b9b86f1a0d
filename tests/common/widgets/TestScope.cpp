/*
 * Keeps one lazily made QObject in a function-local static, which TestScope creates on first use
 * and EndTestScope destroys.
 */
#include "widgets/TestScope.h"

#include <QObject>

#include <memory>

namespace {

std::unique_ptr<QObject>& Scope()
{
    static std::unique_ptr<QObject> scope;
    return scope;
}

} // namespace

QObject& TestScope()
{
    if (!Scope())
        Scope() = std::make_unique<QObject>();
    return *Scope();
}

void EndTestScope()
{
    Scope().reset();
}

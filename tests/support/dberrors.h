#pragma once

// An action that must fail with a DbError, checked in one statement instead of a
// try/catch block around it.

#include "dberror.h"

#include <QTest>
#include <optional>

// The DbError the action throws; none when it throws nothing.
template <class Action>
std::optional<DbError> ThrownDbError(Action &&action)
{
    try {
        action();
    } catch (const DbError &error) {
        return error;
    }
    return std::nullopt;
}

// The statement must throw a DbError with this code.
#define QVERIFY_DBERROR(statement, expectedCode)                                                                     \
    do {                                                                                                             \
        const std::optional<DbError> thrown_ = ThrownDbError([&] { statement; });                                    \
        QVERIFY2(thrown_, "no DbError from: " #statement);                                                          \
        QCOMPARE(thrown_->code(), int(expectedCode));                                                                \
    } while (false)

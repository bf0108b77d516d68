#pragma once

#include <QApplication>
#include <QObject>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

// Test classes of one program register here; main() runs each in turn. The build
// finds the classes by their REGISTER_TEST line and gives each a test of its own.
using TestFactory = std::function<std::unique_ptr<QObject>()>;

struct RegisteredTest
{
    const QMetaObject *meta;
    TestFactory make;
};

inline std::vector<RegisteredTest> &TestRegistry()
{
    static std::vector<RegisteredTest> registry;
    return registry;
}

struct TestRegistration
{
    TestRegistration(const QMetaObject *meta, TestFactory factory)
    {
        TestRegistry().push_back({meta, std::move(factory)});
    }
};

#define REGISTER_TEST(Class) \
    static TestRegistration registration_##Class(&Class::staticMetaObject, \
                                                 [] { return std::unique_ptr<QObject>(new Class); });

int RunRegisteredTests(int argc, char *argv[]);

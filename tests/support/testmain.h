#pragma once

#include <QApplication>
#include <QObject>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

// Test classes of one program register here; main() runs each in turn.
using TestFactory = std::function<std::unique_ptr<QObject>()>;

inline std::vector<TestFactory> &TestRegistry()
{
    static std::vector<TestFactory> registry;
    return registry;
}

struct TestRegistration
{
    explicit TestRegistration(TestFactory factory) { TestRegistry().push_back(std::move(factory)); }
};

#define REGISTER_TEST(Class) \
    static TestRegistration registration_##Class([] { return std::unique_ptr<QObject>(new Class); });

int RunRegisteredTests(int argc, char *argv[]);

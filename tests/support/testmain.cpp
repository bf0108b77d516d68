#include "testmain.h"

int RunRegisteredTests(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int failed = 0;
    for (const TestFactory &factory : TestRegistry()) {
        std::unique_ptr<QObject> test = factory();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed;
}

int main(int argc, char *argv[])
{
    return RunRegisteredTests(argc, argv);
}

#include "testmain.h"

#include "drivers.h"
#include "forms.h"

#include <QMetaMethod>
#include <QSet>
#include <cstdio>
#include <exception>

namespace {

// Options of QTest that take a value: the next argument is not a test function.
const QSet<QByteArray> OptionsWithValue = {"-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay",
                                           "-seed", "-platform"};

const QSet<QByteArray> Fixtures = {"initTestCase", "cleanupTestCase", "init", "cleanup"};

// The test functions of a class, in the order Qt Test runs them.
QList<QByteArray> TestFunctions(const QMetaObject *meta)
{
    QList<QByteArray> names;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Private
            && method.parameterCount() == 0 && !Fixtures.contains(method.name()) && !method.name().endsWith("_data"))
            names.append(method.name());
    }
    return names;
}

// What is left to run after a control failure ended `failed`: the functions after it.
QList<QByteArray> FunctionsAfter(const QList<QByteArray> &functions, const QByteArray &failed)
{
    for (qsizetype i = 0; i < functions.size(); ++i) {
        const QByteArray &entry = functions.at(i);
        if (entry == failed || entry.startsWith(QByteArray(failed + ':')))
            return functions.mid(i + 1);
    }
    return {};
}

bool hasFunction(const QMetaObject *meta, const QByteArray &name)
{
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == name)
            return true;
    }
    return false;
}

}

// Runs every registered test class. A class name on the command line runs that
// class; function names may carry their class ("TestAccess::moving"); each class runs
// only the functions it has. A name that is neither a class nor a function of one
// fails the run before anything runs.
int RunRegisteredTests(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ApplyHouseStyle();
    QList<QByteArray> options;
    QList<QByteArray> functions;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith('-')) {
            options.append(arg);
            if (OptionsWithValue.contains(arg) && i + 1 < argc)
                options.append(argv[++i]);
        } else {
            functions.append(arg);
        }
    }
    const std::vector<RegisteredTest> &tests = TestRegistry();
    QList<QList<QByteArray>> selected(qsizetype(tests.size()));
    QList<bool> wholeClass(qsizetype(tests.size()), false);
    for (const QByteArray &function : functions) {
        bool known = false;
        for (size_t t = 0; t < tests.size(); ++t) {
            const QMetaObject *meta = tests[t].meta;
            const qsizetype index = qsizetype(t);
            if (function == meta->className()) {
                wholeClass[index] = known = true;
                continue;
            }
            QByteArray name = function;
            const int scope = int(name.indexOf("::"));
            if (scope >= 0) {
                if (name.left(scope) != meta->className())
                    continue;
                name = name.mid(scope + 2);
            }
            const int tag = int(name.indexOf(':'));
            if (hasFunction(meta, tag < 0 ? name : name.left(tag))) {
                selected[index].append(name);
                known = true;
            }
        }
        if (!known) {
            std::fprintf(stderr, "%s: no test class or function named %s\n", argv[0], function.constData());
            return 1;
        }
    }

    int failed = 0;
    for (size_t t = 0; t < tests.size(); ++t) {
        const qsizetype index = qsizetype(t);
        if (!functions.isEmpty() && selected[index].isEmpty() && !wholeClass[index])
            continue;
        QList<QByteArray> pending = wholeClass[index] || functions.isEmpty() ? TestFunctions(tests[t].meta)
                                                                             : selected[index];
        while (!pending.isEmpty()) {
            QList<QByteArray> args{QByteArray(argv[0])};
            args += options;
            args += pending;
            std::vector<char *> pointers;
            for (QByteArray &a : args)
                pointers.push_back(a.data());
            // A control that cannot be used ends its test function, and Qt Test has
            // recorded why; the class goes on with the functions after it.
            try {
                const std::unique_ptr<QObject> test = tests[t].make();
                failed += QTest::qExec(test.get(), int(pointers.size()), pointers.data());
                pending.clear();
            } catch (const ControlFailure &failure) {
                ++failed;
                pending = FunctionsAfter(pending, failure.function);
            } catch (const std::exception &error) {
                std::fprintf(stderr, "%s: %s ended: %s\n", argv[0], tests[t].meta->className(), error.what());
                ++failed;
                pending.clear();
            }
        }
    }
    return failed;
}

int main(int argc, char *argv[])
{
    return RunRegisteredTests(argc, argv);
}

#include "testmain.h"

#include "forms.h"

#include <QMetaMethod>
#include <QSet>

namespace {

// Options of QTest that take a value: the next argument is not a test function.
const QSet<QByteArray> OptionsWithValue = {"-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay",
                                           "-seed", "-platform"};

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
// only the functions it has.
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
    int failed = 0;
    for (const TestFactory &factory : TestRegistry()) {
        std::unique_ptr<QObject> test = factory();
        const QMetaObject *meta = test->metaObject();
        QList<QByteArray> mine;
        bool wholeClass = false;
        for (const QByteArray &function : functions) {
            if (function == meta->className()) {
                wholeClass = true;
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
            if (hasFunction(meta, tag < 0 ? name : name.left(tag)))
                mine.append(name);
        }
        if (!functions.isEmpty() && mine.isEmpty() && !wholeClass)
            continue;
        QList<QByteArray> args{QByteArray(argv[0])};
        args += options;
        args += mine;
        std::vector<char *> pointers;
        for (QByteArray &a : args)
            pointers.push_back(a.data());
        failed += QTest::qExec(test.get(), int(pointers.size()), pointers.data());
    }
    return failed;
}

int main(int argc, char *argv[])
{
    return RunRegisteredTests(argc, argv);
}

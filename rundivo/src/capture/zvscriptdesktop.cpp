#include "capture/zvscriptdesktop.h"

#include "capture/zvscriptlog.h"
#include "capture/zvturntablecontrol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJSEngine>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include <atomic>

// Qt's QML global object calls the engine's gui provider for Qt.openUrlExternally, after a view's
// address went through the URL interceptor but with no interceptor at all for script code. Which
// code is calling shows only on the engine's stack, so this is the one place that uses Qt's
// private QML interface (also for the watchdog's look at that stack and at the engine's heap, to
// set a global the engine locked, and to read the types a view declares).
#include <QtQml/private/qjsvalue_p.h>
#include <QtQml/private/qqmlcomponent_p.h>
#include <QtQml/private/qqmlcontextdata_p.h>
#include <QtQml/private/qqmldata_p.h>
#include <QtQml/private/qqmlglobal_p.h>
#include <QtQml/private/qv4engine_p.h>
#include <QtQml/private/qv4executablecompilationunit_p.h>
#include <QtQml/private/qv4mm_p.h>
#include <QtQml/private/qv4resolvedtypereference_p.h>
#include <QtQml/private/qv4stackframe_p.h>

namespace {

struct Registry
{
    QHash<QJSEngine *, QString> scripts; // engine -> the path of its script
    std::atomic<int> count{ 0 };
};

// Kept to the very end of the process, like the provider Qt holds: an engine may go late.
Registry &registry()
{
    static auto *r = new Registry;
    return *r;
}

QString cleanLocalPath(const QString &path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Code of a view: a QML or script file below the script folder that is not the device script.
bool isViewCode(const QString &source, const QString &scriptPath)
{
    const QUrl url(source);
    if (!url.isLocalFile())
        return false;
    const QString path = cleanLocalPath(url.toLocalFile());
    const QString folder =
        QDir::cleanPath(ZvTurntableControl::defaultScriptDirectory().absolutePath()) + QLatin1Char('/');
    static const QStringList suffixes = { QStringLiteral("qml"), QStringLiteral("js"), QStringLiteral("mjs") };
    return path != scriptPath && path.startsWith(folder) && suffixes.contains(QFileInfo(path).suffix().toLower());
}

class ConfiningGuiProvider : public QQmlGuiProvider
{
public:
    QQmlGuiProvider *former = nullptr;

    bool openUrlExternally(const QUrl &url) override
    {
        switch (judge()) {
        case Caller::Other: return former ? former->openUrlExternally(url) : QQmlGuiProvider::openUrlExternally(url);
        case Caller::View:
            if (isWebAddress(url))
                return former ? former->openUrlExternally(url) : QQmlGuiProvider::openUrlExternally(url);
            break;
        case Caller::Script: break;
        }
        // An invalid address is one the URL interceptor refused, with its own line.
        if (!url.isEmpty())
            qCDebug(zvScriptLog) << "Script: refused to open" << url.toString();
        return false;
    }

    QQmlApplication *application(QObject *parent) override
    {
        return former ? former->application(parent) : QQmlGuiProvider::application(parent);
    }
    QObject *inputMethod() override { return former ? former->inputMethod() : QQmlGuiProvider::inputMethod(); }
    QObject *styleHints() override { return former ? former->styleHints() : QQmlGuiProvider::styleHints(); }
    QStringList fontFamilies() override { return former ? former->fontFamilies() : QQmlGuiProvider::fontFamilies(); }
    QString pluginName() const override { return former ? former->pluginName() : QQmlGuiProvider::pluginName(); }

private:
    enum class Caller { Other, View, Script };

    static Caller judge()
    {
        Registry &r = registry();
        if (r.count.load() == 0)
            return Caller::Other;
        // A worker script of a view runs on its own thread, where the engines here cannot be
        // read: while device scripts live, nothing off the GUI thread opens.
        if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
            return Caller::Script;
        Caller caller = Caller::Other;
        for (auto it = r.scripts.cbegin(); it != r.scripts.cend(); ++it) {
            const QV4::CppStackFrame *frame = it.key()->handle()->currentStackFrame;
            if (!frame)
                continue;
            // The innermost frame is the caller: script code, a view's code, or code the script
            // made at run time (eval, Function), which counts as script code.
            if (!isViewCode(frame->source(), it.value()))
                return Caller::Script;
            caller = Caller::View;
        }
        return caller;
    }
};

ConfiningGuiProvider &provider()
{
    static auto *p = new ConfiningGuiProvider;
    return *p;
}

// A window that a script's view makes while it runs (from text, say) never shows: from the moment
// it gets a surface it lives in a parent that is never shown, and goes with it.
class WindowGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::PlatformSurface || !watched->isWindowType() ||
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() != QPlatformSurfaceEvent::SurfaceCreated)
            return false;
        auto *window = static_cast<QWindow *>(watched);
        QQmlEngine *engine = qmlEngine(window);
        if (!engine || !registry().scripts.contains(engine) || window->parent())
            return false;
        const QQmlData *made = QQmlData::get(window);
        const QString url = made && made->outerContext ? made->outerContext->urlString() : QString();
        const QString where = QStringLiteral("%1:%2:%3")
                                  .arg(url.isEmpty() ? QStringLiteral("text made at run time") : url)
                                  .arg(made ? made->lineNumber : 0)
                                  .arg(made ? made->columnNumber : 0);
        qCDebug(zvScriptLog).noquote() << QStringLiteral("Script view refused: %1: %2 would open a window of its own")
                                              .arg(where, QString::fromLatin1(window->metaObject()->className()));
        auto *hidden = new QWindow;
        window->setParent(hidden);
        hidden->deleteLater();
        return false;
    }
};

void install()
{
    static QPointer<WindowGuard> guard;
    if (!guard && qApp) {
        guard = new WindowGuard(qApp);
        qApp->installEventFilter(guard);
    }
    // Qt Quick sets its own provider when its library loads; referring to it here loads it with
    // ours, before ours is set, so that it never replaces ours later.
    static const QMetaObject *const quick = &QQuickItem::staticMetaObject;
    Q_UNUSED(quick)
    ConfiningGuiProvider &ours = provider();
    QQmlGuiProvider *previous = QQml_setGuiProvider(&ours);
    if (previous != &ours)
        ours.former = previous;
}

// Whether an object of the unit, or of a QML type it uses, is a window; *object is the unit's own
// object that is or holds it, where the refusal points.
bool declaresWindow(QV4::ExecutableCompilationUnit *unit, QSet<const void *> *seen,
                    const QV4::CompiledData::Object **object)
{
    seen->insert(unit);
    for (int i = 0; i < unit->objectCount(); ++i) {
        const QV4::CompiledData::Object *declared = unit->objectAt(i);
        const QQmlPropertyCache::ConstPtr cache = unit->propertyCaches.at(i);
        const QMetaObject *meta = cache ? cache->firstCppMetaObject() : nullptr;
        bool window = meta && meta->inherits(&QWindow::staticMetaObject);
        // A QML type may declare a window inside, or inside a component of its own.
        QV4::ResolvedTypeReference *type = unit->resolvedType(declared->inheritedTypeNameIndex);
        const QQmlRefPointer<QV4::ExecutableCompilationUnit> used = type ? type->compilationUnit() : nullptr;
        if (!window && used && !seen->contains(used.data())) {
            const QV4::CompiledData::Object *inner = nullptr;
            window = declaresWindow(used.data(), seen, &inner);
        }
        if (window) {
            *object = declared;
            return true;
        }
    }
    return false;
}

} // namespace

qint64 zvScriptHeapBytes(QJSEngine *engine, bool collect)
{
    QV4::ExecutionEngine *v4 = engine->handle();
    if (!v4 || !v4->memoryManager)
        return 0;
    if (collect)
        engine->collectGarbage();
    const QV4::MemoryManager *memory = v4->memoryManager;
    return qint64(memory->getAllocatedMem() + memory->unmanagedHeapSize);
}

QString zvWindowDeclaredIn(QQmlComponent *component)
{
    QQmlComponentPrivate *d = QQmlComponentPrivate::get(component);
    if (!component->isReady() || !d->compilationUnit)
        return QString();
    QSet<const void *> seen;
    const QV4::CompiledData::Object *object = nullptr;
    if (!declaresWindow(d->compilationUnit.data(), &seen, &object))
        return QString();
    return QStringLiteral("%1:%2:%3: %4")
        .arg(component->url().toString())
        .arg(object->location.line())
        .arg(object->location.column())
        .arg(d->compilationUnit->stringAt(object->inheritedTypeNameIndex));
}

void zvConfineScriptEngine(QJSEngine *engine, const QString &scriptFile)
{
    install();
    Registry &r = registry();
    if (!r.scripts.contains(engine))
        ++r.count;
    r.scripts.insert(engine, scriptFile.isEmpty() ? QString() : cleanLocalPath(scriptFile));
}

void zvReleaseScriptEngine(QJSEngine *engine)
{
    Registry &r = registry();
    if (r.scripts.remove(engine))
        --r.count;
}

bool zvScriptRunning(QJSEngine *engine)
{
    const QV4::ExecutionEngine *v4 = engine->handle();
    return v4 && v4->currentStackFrame != nullptr;
}

bool zvReplaceGlobalProperty(QJSEngine *engine, const QString &name, const QJSValue &value)
{
    QV4::ExecutionEngine *v4 = engine->handle();
    QV4::Scope scope(v4);
    const QV4::ScopedString key(scope, v4->newString(name));
    const QV4::InternalClassEntry entry = v4->globalObject->internalClass()->find(key->toPropertyKey());
    if (!entry.isValid() || entry.attributes.isAccessor())
        return false;
    const QV4::ScopedValue replacement(scope, QJSValuePrivate::convertToReturnedValue(v4, value));
    v4->globalObject->setProperty(entry.index, replacement);
    return true;
}

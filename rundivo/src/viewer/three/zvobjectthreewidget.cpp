#include "viewer/three/zvobjectthreewidget.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransform3d.h"
#include "project/model/zvobjectproject.h"
#include "viewer/three/zvthreecallback.h"
#include "viewer/three/zvthreemodelpage.h"
#include "viewer/three/zvthreemodelscheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

static void initThreeResources() { Q_INIT_RESOURCE(zvthreepage); }

namespace {

QVariantList vectorValues(const RdvConfigObject3DVector *v)
{
    return v ? QVariantList{ v->x(), v->y(), v->z() } : QVariantList{ 0.0, 0.0, 0.0 };
}

} // namespace

ZvObjectThreeWidget::ZvObjectThreeWidget(QSharedPointer<ZvObjectProject> project, QWidget *parent)
    : QWidget(parent)
    , project(project)
{
    initThreeResources();
    // A private profile per view: its scheme handler serves this project's model only.
    profile = new QWebEngineProfile(this);
    scheme = new ZvThreeModelScheme(this);
    profile->installUrlSchemeHandler(ZvThreeModelScheme::schemeName, scheme);

    page = new ZvThreeModelPage(profile, this);
    url = pageUrl();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);

    view = new QWebEngineView(this);
    view->setPage(page);

    channel = new QWebChannel(this);
    callback = new ZvThreeCallback(this);
    channel->registerObject(QStringLiteral("callback"), callback);
    page->setWebChannel(channel, QWebEngineScript::MainWorld);

    if (project) {
        const auto refresh = [this] { updateModel(); };
        connect(project.data(), &ZvObjectProject::inputModified, this, refresh);
        connect(project.data(), &ZvObjectProject::transformationsChanged, this, refresh);
        connect(project.data(), &ZvObjectProject::objectProjectChanged, this, refresh);
        connect(project.data(), &ZvObjectProject::basePathChanged, this, refresh);
    }
    updateModel();
    view->load(url);

    view->show();
    box->addWidget(view);
    setLayout(box);
}

ZvObjectThreeWidget::~ZvObjectThreeWidget()
{
    // The page must go before its profile.
    delete view;
    delete page;
}

QUrl ZvObjectThreeWidget::pageUrl() { return QUrl(QStringLiteral("qrc:/resources/three/viewer.html")); }

QByteArray ZvObjectThreeWidget::getHtmlCode()
{
    QFile file(QDir::current().filePath(QStringLiteral("index.html")));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void ZvObjectThreeWidget::updateModel()
{
    const QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    QString fileName;
    QVariantMap transform{ { QStringLiteral("scale"), 1.0 },
                           { QStringLiteral("translation"), QVariantList{ 0.0, 0.0, 0.0 } },
                           { QStringLiteral("rotation"), QVariantList{ 0.0, 0.0, 0.0 } } };
    if (p && p->config) {
        const QString name = p->config->input ? p->config->input->modelFilename() : QString();
        if (!name.isEmpty())
            fileName = QDir::isAbsolutePath(name) ? name : QDir(p->basePath(true)).filePath(name);
        const RdvConfigObjectImageProcessing *processing = p->config->imageProcessing;
        const RdvConfigObjectTransform3D *node =
            processing && processing->transform ? processing->transform->transform3d : nullptr;
        if (node) {
            transform[QStringLiteral("scale")] = node->scale();
            transform[QStringLiteral("translation")] = vectorValues(node->translation);
            transform[QStringLiteral("rotation")] = vectorValues(node->rotation);
        }
    }
    QUrl modelUrl = scheme->setModelFile(fileName);
    if (!modelUrl.isEmpty()) {
        // A new address when the file changed on disk, so the page does not show a cached copy.
        const QFileInfo info(fileName);
        modelUrl.setQuery(QStringLiteral("v=%1").arg(info.lastModified().toMSecsSinceEpoch()));
    }
    callback->setModelUrl(modelUrl.toString(QUrl::FullyEncoded));
    callback->setTransform(transform);
}

/*
 * Supplies two independent titles: text() follows the loading events and a timer, windowTitle()
 * the connection state. The loading events flip _loading, which selects the text, and start or
 * stop the timer, whose ticks only advance the dots. The listeners are removed in the destructor
 * because their callbacks capture this.
 */
#include "MainTitleModel.h"

#include "EntityManagers/EntityManager.h"
#include "EventBus/NotifierManager.h"
#include "Session/ConnectionState.h"

MainTitleModel::MainTitleModel(QObject *parent)
    : QObject(parent)
    , _loading(EntityManager::defaultManager().isLoading())
    , _onStarted(makeNotifierCallback([this] { onLoadingStarted(); }))
    , _onFinished(makeNotifierCallback([this] { onLoadingFinished(); })) {
    _animation.setInterval(dotInterval);
    connect(&_animation, &QTimer::timeout, this, [this] {
        // Runs 0, 1, 2, 3 and back to 0, so one tick in four shows no dots; at 200 ms a tick, a
        // round takes 800 ms.
        _dotCount = (_dotCount + 1) % 4;
        emit textChanged();
    });
    connect(&ConnectionState::defaultState(), &ConnectionState::stateChanged, this,
            &MainTitleModel::windowTitleChanged);
    auto &notifier = NotifierManager::defaultManager();
    notifier.addListener(NotifierEvent::loadingStarted, _onStarted);
    notifier.addListener(NotifierEvent::loadingFinished, _onFinished);
}

MainTitleModel::~MainTitleModel() {
    auto &notifier = NotifierManager::defaultManager();
    notifier.removeListener(NotifierEvent::loadingStarted, _onStarted);
    notifier.removeListener(NotifierEvent::loadingFinished, _onFinished);
}

QString MainTitleModel::text() const {
    if (!_loading)
        return QStringLiteral("tavuna");
    return tr("Loading data") + QString(_dotCount, QLatin1Char('.'));
}

QString MainTitleModel::windowTitle() const {
    const ConnectionState::State state = ConnectionState::defaultState().state();
    if (state == ConnectionState::State::offline)
        return QStringLiteral("tavuna – ") + tr("offline");
    return QStringLiteral("tavuna");
}

void MainTitleModel::onLoadingStarted() {
    // A repeated start changes nothing; going on would restart the timer and delay the next dot.
    if (_loading)
        return;
    _loading = true;
    emit textChanged();
    _animation.start();
}

void MainTitleModel::onLoadingFinished() {
    if (!_loading)
        return;
    _loading = false;
    _animation.stop();
    emit textChanged();
}

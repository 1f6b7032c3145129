#include "platform/ui/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui {

namespace {

// Keeps [at, at + length) within [from, from + room): a window larger than the room starts
// at its beginning, so its title and menu stay reachable.
int within(int at, int length, int from, int room) { return std::max(from, std::min(at, from + room - length)); }

// The frame the window manager put around the last window it decorated: a window not yet shown
// has none of its own, and would otherwise open as large as the screen without its title bar.
QMargins& lastFrame() {
  static QMargins frame;
  return frame;
}

// A window manager still busy framing a window may report margins that are no frame (negative:
// the frame not yet sized around it); those count as none.
QMargins frameOf(const QWidget& window) {
  const QMargins m = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
  return m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 ? QMargins() : m;
}

bool decorated(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return (type == Qt::Window || type == Qt::Dialog) && !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// A window manager adds its frame only once the window is shown. When the frame's margins turn
// up (or change), the window is fitted again with them, so title bar and borders stay on the
// screen; a window the user maximised is the window manager's to place.
class FrameWatch : public QObject {
 public:
  // Watches the native window: where the window manager frames it without moving it, only the
  // native window hears of it.
  FrameWatch(QWidget& window, QWindow& native) : QObject(&window), m_window(window) { native.installEventFilter(this); }
  QMargins fitted;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::Expose && t != QEvent::Move && t != QEvent::Resize) return false;
    QWidget& w = m_window;
    if (!w.isVisible() || !w.windowHandle() || w.isMaximized() || w.isFullScreen()) return false;
    const QMargins frame = frameOf(w);
    if (frame != fitted && !frame.isNull()) fitToScreen(w);
    return false;
  }

 private:
  QWidget& m_window;
};

}  // namespace

void fitToScreen(QWidget& window) {
  if (!window.isWindow()) return;
  QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  // The native window answers for its frame once the window manager drew one; before that the
  // last decorated window's frame stands in.
  window.winId();
  QMargins frame = frameOf(window);
  if (!frame.isNull()) lastFrame() = frame;
  else if (decorated(window)) frame = lastFrame();
  if (decorated(window) && window.windowHandle()) {
    FrameWatch* watch = nullptr;
    for (QObject* child : window.children())
      if ((watch = dynamic_cast<FrameWatch*>(child))) break;
    if (!watch) watch = new FrameWatch(window, *window.windowHandle());
    watch->fitted = frameOf(window);
  }
  const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  const QSize wanted = window.testAttribute(Qt::WA_Resized) || window.isVisible() ? window.size() : window.sizeHint();
  const QSize size = wanted.boundedTo(room.size() - frameSize).expandedTo(QSize(1, 1));
  if (size != window.size()) window.resize(size);

  const QSize outer = window.size() + frameSize;
  const bool placed = window.testAttribute(Qt::WA_Moved) || window.isVisible();
  // A dialog over a parent is centred over it when shown, within the screen.
  if (!placed && window.parentWidget()) return;
  QPoint at = window.pos();
  if (!placed) at = room.center() - QPoint(outer.width() / 2, outer.height() / 2);
  at = QPoint(within(at.x(), outer.width(), room.x(), room.width()), within(at.y(), outer.height(), room.y(), room.height()));
  if (at != window.pos() || !placed) window.move(at);
}

}  // namespace ui

#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "platform/ports/control_id.h"
#include "dialog/dialog_layout.h"
#include "platform/ports/dialog_view.h"
#include "platform/qt/page_keys.h"
#include "dialog/settings_dialog.h"

class QTabWidget;
class QButtonGroup;

namespace tavro::dialog {

// frmSettings on Qt widgets: it builds every control of the layout table, mirrors what the logic
// shows, and forwards only real user actions to it. While the logic pushes a value into a widget
// that widget's signals are blocked, so no value set by code ever comes back as an edit.
class SettingsForm : public QDialog, public DialogView {
    Q_OBJECT
public:
    // programFolder is where the running program lies; the help document is looked for there.
    SettingsForm(SettingsStore& store, SaverSettings& settings, SystemLayer& system,
                 DialogConfiguration configuration, QString programFolder);
    ~SettingsForm() override;

    SettingsDialog& logic() { return *logic_; }
    // The platform's hints for the form's native window (on X11: stay out of the task bar),
    // given once the window exists and before it is mapped.
    void setWindowHints(std::function<void(QWidget&)> hints) { windowHints_ = std::move(hints); }
    QWidget* widget(ControlId id) const;
    QTabWidget* tabs() const;

    // DialogView
    void showText(ControlId control, std::string_view text) override;
    void showItems(ControlId list, const std::vector<std::string>& items) override;
    void showListIndex(ControlId list, int index) override;
    void showCheckValue(ControlId box, int value) override;
    void showSliderPosition(ControlId slider, int position) override;
    void showOptionSelected(ControlId option) override;
    void showEnabled(ControlId control, bool enabled) override;
    void showTab(Tab tab) override;
    void placeLeftPixels(ControlId control, int left) override;
    void placeLeftTwips(ControlId control, int left) override;
    void placeForm(int leftTwips, int topTwips) override;
    int widthPixels(ControlId control) override;
    int widthTwips(ControlId control) override;
    double twipsPerPixelX() override;
    double twipsPerPixelY() override;
    int desktopWidthTwips() override;
    int desktopHeightTwips() override;
    int formWidthTwips() override;
    int formHeightTwips() override;
    bool openAddress(const std::string& address) override;
    bool openHelpDocument() override;
    void showWarning(const std::string& title, const std::string& text) override;
    void closeDialog() override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* makeControl(const ControlLayout& entry, QWidget* parent);
    QWidget* parentFor(const ControlLayout& entry) const;
    void connectControl(const ControlLayout& entry, QWidget* widget);
    void applyLook(const ControlLayout& entry, QWidget* widget);
    void setKeyboardOrder();
    void turnPage(int direction);
    void guarded(const std::function<void()>& handler);
    void place(ControlId id);
    int frameShift(ControlId frame) const;
    void placeFrameChildren(ControlId frame);
    void shareRowWithNumberBox(ControlId label);
    void placeAll();
    QPoint tabAreaOffset(ControlId id) const;
    int pixels(double twips) const;

    std::map<ControlId, QWidget*> widgets_;
    // Where each control stands in its parent's coordinates, in pixels; the tab control's area
    // counts from the tab control's own corner, as the layout does.
    std::map<ControlId, QRect> places_;
    QWidget* pages_[4] = {};
    QButtonGroup* resolutionGroup_ = nullptr;
    PageKeys pageKeys_;
    QString programFolder_;
    std::unique_ptr<SettingsDialog> logic_;
    std::function<void(QWidget&)> windowHints_;
};

// The font for a family name the dialog was designed with, found through fontconfig with the
// nearest installed face.
QFont DialogFont(const FontStyle& style);

// Maps the dialog's design fonts to faces a Linux desktop has. Call once per application.
void InstallFontSubstitutions();

}  // namespace tavro::dialog

/*
 * Builds a fixed-size settings dialog from a layout table and stands between its Qt widgets and
 * the dialog logic. The constructor makes, measures and connects the controls, and only then
 * creates the logic and calls its Form_Load. User actions go from a widget's signal through
 * guarded to the logic; the logic changes the widgets through the show and place methods. places_
 * holds each control's rectangle in layout coordinates, and place turns it into real geometry,
 * corrected for the tab row and frame captions. A change of size or position therefore goes into
 * places_ first and is placed afterwards.
 */
#include "platform/qt/settings_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <exception>
#include <string>

#include "platform/qt/link_label.h"
#include "platform/qt/typing_filter.h"
#include "platform/qt/up_down_arrows.h"
#include "dialog/support_links.h"

namespace tavro::dialog {

namespace {

using C = ControlId;

// A string_view need not end in a null character, so the length is passed along.
QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// For these labels the width in places_ follows the text, and showText measures them again on each
// change.
bool SizesToText(const ControlLayout& entry) {
    return (entry.kind == ControlKind::Label || entry.kind == ControlKind::LinkLabel) &&
           entry.width == kAuto;
}

// The form and the tab control are ruled out first; a frame without a caption text does not count
// either, so its children get no shift in place.
bool IsCaptionedFrame(ControlId id) {
    if (id == C::frmSettings || id == C::SSTab) return false;
    const ControlLayout& entry = LayoutOf(id);
    return entry.kind == ControlKind::Frame && entry.text != nullptr;
}

// Qt breaks wrapped text after a hyphen, which splits "e-mail" over two lines; a word joiner
// after a hyphen between letters keeps such words whole, as labels on Windows do.
QString KeepHyphenatedWordsWhole(QString text) {
    // Runs backwards so that an insertion moves only characters already visited. Starting at size
    // - 2 keeps i + 1 in range, and texts of two characters or fewer skip the loop. In "e-mail"
    // the hyphen is at 1, so the joiner goes in at 2.
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        if (text[i] == u'-' && text[i - 1].isLetter() && text[i + 1].isLetter()) {
            text.insert(i + 1, QChar(0x2060));
        }
    }
    return text;
}

// A label on the same row as a number box, before it: the two share a baseline.
std::optional<ControlId> NumberBoxBeside(const ControlLayout& label) {
    if (label.kind != ControlKind::Label) return std::nullopt;
    // An automatic height is not known yet and counts as one twip, so only the label's top edge
    // has to fall within the box. A label at top 300 and a box from 240 to 525 share a row, since
    // 300 < 525 and 240 < 301.
    const int labelBottom = label.top + (label.height == kAuto ? 1 : label.height);
    for (const ControlLayout& other : DialogLayout()) {
        if (other.kind != ControlKind::TextBox || other.parent != label.parent ||
            other.tab != label.tab || other.left <= label.left) {
            continue;
        }
        if (label.top < other.top + other.height && other.top < labelBottom) return other.id;
    }
    return std::nullopt;
}

}  // namespace

void InstallFontSubstitutions() {
    // QFont keeps these substitutions for the whole application, not just for this dialog.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans", "Sans Serif"});
}

QFont DialogFont(const FontStyle& style) {
    // A style without a family is replaced as a whole: family and size come from kDialogFont, and
    // its bold and underline flags are ignored.
    const FontStyle& chosen = style.family ? style : kDialogFont;
    QFont font(QString::fromLatin1(chosen.family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(chosen.pointSize);
    font.setBold(style.family ? style.bold : false);
    font.setUnderline(style.family ? style.underline : false);
    return font;
}

SettingsForm::SettingsForm(SettingsStore& store, SaverSettings& settings, SystemLayer& system,
                           DialogConfiguration configuration, QString programFolder)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      pageKeys_([this](int direction) { turnPage(direction); }),
      programFolder_(std::move(programFolder)) {
    InstallFontSubstitutions();
    setWindowTitle(QString::fromLatin1(kFormCaption));
    setWindowIcon(QIcon::fromTheme("tavro"));
    // Set before the controls are built, since they inherit this font and buildControls measures
    // them with it.
    setFont(DialogFont(kDialogFont));
    setFixedSize(pixels(kFormWidthTwips), pixels(kFormHeightTwips));
    buildControls();
    // Both strings are copied here because configuration is moved into the logic below and must
    // not be read after that.
    const std::string homePage = configuration.homePage;
    const std::string email = configuration.supportEmail;
    logic_ = std::make_unique<SettingsDialog>(*this, store, settings, system,
                                              std::move(configuration));
    widget(C::lblWeb)->setToolTip(ToQt(homePage));
    showText(C::lblEmail, email);
    // Comes last, when the controls, their places and logic_ all exist for the calls it makes on
    // the view.
    logic_->Form_Load();
}

SettingsForm::~SettingsForm() = default;

// Gives null for an id that has no widget yet; place and showText cope with that, while the other
// show methods need the control to exist.
QWidget* SettingsForm::widget(ControlId id) const {
    auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}

QTabWidget* SettingsForm::tabs() const { return static_cast<QTabWidget*>(widget(C::SSTab)); }

int SettingsForm::pixels(double twips) const {
    // One horizontal scale serves lefts, tops, widths and heights alike. At 96 dpi a pixel is 1440
    // / 96 = 15 twips, so 300 twips give 20 pixels. The cast is needed because twipsPerPixelX is
    // not const in the interface.
    return static_cast<int>(std::lround(twips / const_cast<SettingsForm*>(this)->twipsPerPixelX()));
}

// ----- Building -----

void SettingsForm::buildControls() {
    for (const ControlLayout& entry : DialogLayout()) {
        // The parent is looked up among the widgets made so far, so the table must list a frame or
        // the tab control before the controls inside it.
        QWidget* control = makeControl(entry, parentFor(entry));
        widgets_[entry.id] = control;
        // Fonts have to be set before the measuring below, because sizeHint and heightForWidth
        // depend on them.
        applyLook(entry, control);
        // With both sizes automatic the control takes its size hint; with a fixed width and
        // automatic height it takes the height its text needs at that width. A line with a given
        // height is one pixel high at any resolution.
        const int width = entry.width == kAuto ? control->sizeHint().width() : pixels(entry.width);
        const int height = entry.height == kAuto
                               ? (entry.width == kAuto ? control->sizeHint().height()
                                                       : control->heightForWidth(width))
                           : entry.kind == ControlKind::Line ? 1
                                                             : pixels(entry.height);
        // A centred control stays at 0 until placeLeftPixels or placeLeftTwips moves it.
        const int left = entry.left == kCentred ? 0 : pixels(entry.left);
        places_[entry.id] = QRect(left, pixels(entry.top), width, height);
        // Connected only after makeControl has set the starting values: the signals those send,
        // such as currentChanged for the first tab added, would otherwise run handlers while
        // logic_ is still null.
        connectControl(entry, control);
    }
    // Needs a second pass, as a label's number box may come later in the table and its rectangle
    // must be in places_ first.
    for (const ControlLayout& entry : DialogLayout()) shareRowWithNumberBox(entry.id);
    placeAll();
    setKeyboardOrder();
}

// Tab walks the tab row, then the page showing in reading order (the order of the layout table),
// then the buttons. Hidden pages' controls are in the chain too; Qt skips what is not shown.
void SettingsForm::setKeyboardOrder() {
    QList<QWidget*> chain{tabs()};
    for (const ControlLayout& entry : DialogLayout()) {
        QWidget* control = widget(entry.id);
        // Controls directly on the form are skipped because the tab row already heads the chain
        // and the buttons are appended below. The focus policy test drops what Tab cannot reach,
        // such as plain labels.
        if (entry.parent == C::frmSettings || !(control->focusPolicy() & Qt::TabFocus)) continue;
        chain.append(control);
    }
    for (ControlId button : {C::cmdHelp, C::cmdOk, C::cmdCancel, C::cmdApply}) {
        chain.append(widget(button));
    }
    for (qsizetype i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);

    // Ctrl+Tab and Ctrl+PageDown must turn the page wherever the focus is, before a list or the
    // slider takes PageDown as a step of its own.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(&pageKeys_);
    for (QComboBox* list : findChildren<QComboBox*>()) list->view()->installEventFilter(&pageKeys_);
}

void SettingsForm::turnPage(int direction) {
    for (QComboBox* list : findChildren<QComboBox*>()) list->hidePopup();
    const int count = tabs()->count();
    // Adding count keeps the sum from going negative. With four pages, one step back from page 0
    // gives (0 - 1 + 4) % 4 = 3, and one step on from page 3 gives 0. Signals are not blocked
    // here, so the logic hears of the turn as it does of a click on a tab.
    tabs()->setCurrentIndex((tabs()->currentIndex() + direction + count) % count);
}

QWidget* SettingsForm::parentFor(const ControlLayout& entry) const {
    if (entry.parent == C::frmSettings) return const_cast<SettingsForm*>(this);
    // pages_ is filled when the tab control is made and is indexed by the numeric value of Tab,
    // which must match the order of kTabCaptions.
    if (entry.parent == C::SSTab) return pages_[static_cast<int>(entry.tab)];
    return widget(entry.parent);
}

QWidget* SettingsForm::makeControl(const ControlLayout& entry, QWidget* parent) {
    const QString text = entry.text ? QString::fromUtf8(entry.text) : QString();
    switch (entry.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            if (entry.centredText) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // Centred on the row it shares with its number box: both texts then sit on one line.
            if (NumberBoxBeside(entry)) label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // A label of fixed width wraps if its height is automatic or at least 400 twips; one
            // 255 twips high stays on a single line. Labels of automatic width do not wrap.
            label->setWordWrap(entry.width != kAuto && (entry.height == kAuto || entry.height >= 400));
            label->setText(label->wordWrap() ? KeepHyphenatedWordsWhole(text) : text);
            return label;
        }
        case ControlKind::LinkLabel: {
            auto* label = new LinkLabel(parent);
            label->setText(text);
            if (entry.centredText) label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            return label;
        }
        case ControlKind::Frame:
            return new QGroupBox(text, parent);
        case ControlKind::Rule: {
            auto* rule = new QFrame(parent);
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            return rule;
        }
        case ControlKind::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            line->setLineWidth(1);
            return line;
        }
        case ControlKind::TextBox: {
            auto* box = new QLineEdit(text, parent);
            // The number cannot be typed; this form's eventFilter turns Up and Down in the box
            // into steps of its arrows.
            box->setReadOnly(true);
            box->installEventFilter(this);
            return box;
        }
        case ControlKind::UpDown:
            return new UpDownArrows(parent);
        case ControlKind::ComboBox: {
            auto* list = new QComboBox(parent);
            list->setEditable(false);
            // The open list takes the keys itself and would jump to an entry typed; it is
            // filtered as the closed box is.
            auto* filter = new TypingFilter(list);
            list->installEventFilter(filter);
            list->view()->installEventFilter(filter);
            return list;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(text, parent);
        case ControlKind::OptionButton: {
            auto* option = new QRadioButton(text, parent);
            // The first option made creates the group. The group, not a common parent widget,
            // makes the options exclude each other, and showOptionSelected relies on that.
            if (!resolutionGroup_) resolutionGroup_ = new QButtonGroup(this);
            resolutionGroup_->addButton(option);
            option->setChecked(entry.id == C::optRes0);
            return option;
        }
        case ControlKind::Slider: {
            auto* slider = new QSlider(Qt::Horizontal, parent);
            slider->setRange(1, 9);
            slider->setSingleStep(1);
            slider->setPageStep(1);
            slider->setTickPosition(QSlider::TicksBelow);
            slider->setTickInterval(1);
            slider->setValue(1);
            return slider;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(text, parent);
            if (entry.id == C::cmdOk) button->setDefault(true);
            return button;
        }
        case ControlKind::TabControl: {
            auto* tabs = new QTabWidget(parent);
            tabs->setUsesScrollButtons(false);
            tabs->tabBar()->setExpanding(true);
            for (int i = 0; i < 4; ++i) {
                // Made without a parent, since addTab hands the page to the tab widget, which then
                // owns it.
                pages_[i] = new QWidget;
                tabs->addTab(pages_[i], QString::fromLatin1(kTabCaptions[i]));
            }
            return tabs;
        }
    }
    // A kind the switch does not cover gets an empty widget, so buildControls has a valid pointer
    // to measure and place.
    return new QWidget(parent);
}

void SettingsForm::applyLook(const ControlLayout& entry, QWidget* widget) {
    if (entry.font.family) widget->setFont(DialogFont(entry.font));
    if (entry.toolTip) widget->setToolTip(QString::fromUtf8(entry.toolTip));
    // Black, with all three parts 0, counts as no colour given and leaves the palette alone. A
    // line takes its colour even then, because a plain frame is drawn in WindowText.
    const bool coloured = entry.colour.red || entry.colour.green || entry.colour.blue;
    if (coloured || entry.kind == ControlKind::Line) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText,
                         QColor(entry.colour.red, entry.colour.green, entry.colour.blue));
        widget->setPalette(palette);
    }
}

void SettingsForm::connectControl(const ControlLayout& entry, QWidget* control) {
    const ControlId id = entry.id;
    switch (entry.kind) {
        case ControlKind::TabControl:
            // currentChanged, currentIndexChanged and valueChanged also fire when code sets a
            // value, so showTab, showItems, showListIndex and showSliderPosition need their
            // blockers. The clicked signals used for check boxes and options do not fire on
            // setChecked or setCheckState.
            connect(tabs(), &QTabWidget::currentChanged, this,
                    [this](int index) { guarded([&] { logic_->userSelectsTab(static_cast<Tab>(index)); }); });
            break;
        case ControlKind::ComboBox:
            connect(static_cast<QComboBox*>(control), &QComboBox::currentIndexChanged, this,
                    [this, id](int index) { guarded([&] { logic_->userChoosesItem(id, index); }); });
            break;
        case ControlKind::CheckBox:
            connect(static_cast<QCheckBox*>(control), &QCheckBox::clicked, this,
                    [this, id] { guarded([&] { logic_->userClicksCheckBox(id); }); });
            break;
        case ControlKind::OptionButton: {
            const int index = id == C::optRes0 ? 0 : id == C::optRes1 ? 1 : 2;
            connect(static_cast<QRadioButton*>(control), &QRadioButton::clicked, this,
                    [this, index] { guarded([&] { logic_->userSelectsOption(index); }); });
            break;
        }
        case ControlKind::Slider:
            connect(static_cast<QSlider*>(control), &QSlider::valueChanged, this,
                    [this](int position) { guarded([&] { logic_->userMovesSlider(position); }); });
            break;
        case ControlKind::UpDown:
            connect(static_cast<UpDownArrows*>(control), &UpDownArrows::stepped, this,
                    [this, id](int direction) { guarded([&] { logic_->userStepsUpDown(id, direction); }); });
            break;
        case ControlKind::LinkLabel:
            connect(static_cast<LinkLabel*>(control), &LinkLabel::clicked, this, [this, id] {
                guarded([&] {
                    if (id == C::lblWeb) logic_->lblWeb_Click();
                    if (id == C::lblEmail) logic_->lblEmail_Click();
                });
            });
            break;
        case ControlKind::Button: {
            auto* button = static_cast<QPushButton*>(control);
            // A button missing from this switch stays unconnected. The lambda fetches logic_ at
            // the time of the click, since it is still null while the connections are made.
            void (SettingsDialog::*handler)() = nullptr;
            switch (id) {
                case C::cmdHelp: handler = &SettingsDialog::cmdHelp_Click; break;
                case C::cmdOk: handler = &SettingsDialog::cmdOK_Click; break;
                case C::cmdCancel: handler = &SettingsDialog::cmdCancel_Click; break;
                case C::cmdApply: handler = &SettingsDialog::cmdApply_Click; break;
                case C::cmdGenDef: handler = &SettingsDialog::cmdGenDef_Click; break;
                case C::cmdAdvDef: handler = &SettingsDialog::cmdAdvDef_Click; break;
                default: break;
            }
            if (handler) {
                connect(button, &QPushButton::clicked, this,
                        [this, handler] { guarded([&] { (logic_.get()->*handler)(); }); });
            }
            break;
        }
        default:
            break;
    }
}

// ----- Placing -----

// Controls on a tab count from the tab control's corner; its pages start below the tab row.
QPoint SettingsForm::tabAreaOffset(ControlId id) const {
    const ControlLayout& entry = LayoutOf(id);
    if (entry.parent != C::SSTab) return {};
    return pages_[static_cast<int>(entry.tab)]->mapTo(tabs(), QPoint(0, 0));
}

void SettingsForm::place(ControlId id) {
    QWidget* control = widget(id);
    if (!control) return;
    // The stored rectangle itself is never corrected, so placing a control again does not add the
    // shifts up. If a page begins at (2, 30) within the tab control, a control stored at top 50
    // goes to 20 on that page.
    QRect rect = places_[id].translated(-tabAreaOffset(id));
    const ControlId parent = LayoutOf(id).parent;
    if (IsCaptionedFrame(parent)) rect.translate(0, frameShift(parent));
    control->setGeometry(rect);
}

// The layout measures a frame's controls from the frame's outer top, where a frame with its
// caption on the border line starts. Qt's styles may draw the caption above the border instead,
// so the controls go into the frame's contents area (inside the border, below the caption) as
// one block, with even space above and below it.
int SettingsForm::frameShift(ControlId frame) const {
    int top = INT_MAX, bottom = INT_MIN;
    for (const ControlLayout& entry : DialogLayout()) {
        if (entry.parent != frame) continue;
        const QRect& rect = places_.at(entry.id);
        top = std::min(top, rect.top());
        // QRect::bottom is the last row inside the rectangle, so 1 is added to get the edge below
        // it.
        bottom = std::max(bottom, rect.bottom() + 1);
    }
    // No child was found in the frame, so there is nothing to shift.
    if (top == INT_MAX) return 0;
    // Depends on the frame's present size, so the frame must be placed before its children;
    // placeAll does so by following the table, where parents come first.
    const QRect inside = widget(frame)->contentsRect();
    // Children from 20 to 80 in a contents area that starts at 25 and is 70 high give 25 + (70 -
    // 60) / 2 - 20 = 10. They then run from 30 to 90, with 5 pixels free on either side.
    return inside.top() + (inside.height() - (bottom - top)) / 2 - top;
}

void SettingsForm::placeFrameChildren(ControlId frame) {
    for (const ControlLayout& entry : DialogLayout()) {
        if (entry.parent == frame) place(entry.id);
    }
}

void SettingsForm::shareRowWithNumberBox(ControlId label) {
    const auto box = NumberBoxBeside(LayoutOf(label));
    if (!box) return;
    // setTop keeps the bottom edge and so changes the height; setHeight must follow it to make the
    // label exactly as high as the box. The label's vertical centring then lines up the two texts.
    places_[label].setTop(places_[*box].top());
    places_[label].setHeight(places_[*box].height());
}

void SettingsForm::placeAll() {
    for (const ControlLayout& entry : DialogLayout()) place(entry.id);
}

void SettingsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A settings dialog is no application of its own; the window is not mapped yet here.
    if (windowHints_) windowHints_(*this);
    // The pages have their final place only once the tab control is laid out.
    placeAll();
}

bool SettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // This filter is installed on the text boxes only, and any box other than txtChgText steps
        // udColor. A further text box would need a case of its own here.
        const ControlId upDown = watched == widget(C::txtChgText) ? C::udText : C::udColor;
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            guarded([&] { logic_->userStepsUpDown(upDown, key == Qt::Key_Up ? +1 : -1); });
            // Consumed even when the step failed, so the key does not travel on to the box or its
            // parents.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Qt cannot carry an exception through its event loop: one that left a slot would end the
// program. Whatever a handler throws stops that action only, and the user is told.
void SettingsForm::guarded(const std::function<void()>& handler) {
    try {
        // The type is the base class, so failures from the standard library and from classes
        // derived from it all end here.
        handler();
    } catch (const std::exception& error) {
        showWarning(kFormCaption, std::string("This action could not be completed: ") + error.what());
    }
}

// ----- DialogView -----

void SettingsForm::showText(ControlId id, std::string_view text) {
    QWidget* control = widget(id);
    // An id without a widget does no harm: the blocker accepts null, and each cast below gives
    // null, so nothing is shown.
    const QSignalBlocker blocker(control);
    QString shown = ToQt(text);
    shown.replace("\r\n", "\n");
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(label->wordWrap() ? KeepHyphenatedWordsWhole(shown) : shown);
        const ControlLayout& entry = LayoutOf(id);
        if (SizesToText(entry)) {
            // The left edge stays and only the size changes; widthPixels then reports the new
            // width. The size hint also replaces the row height shared with a number box, so that
            // is restored next.
            places_[id].setSize(label->sizeHint());
            shareRowWithNumberBox(id);
        } else if (entry.height == kAuto) {
            places_[id].setHeight(label->heightForWidth(places_[id].width()));
        }
        if (IsCaptionedFrame(entry.parent)) {
            // A label of new height can change the extent of the whole block and with it the
            // shift, so its siblings are placed again as well.
            placeFrameChildren(entry.parent);
        } else {
            place(id);
        }
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(shown);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        frame->setTitle(shown);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->setText(shown);
    }
}

void SettingsForm::showItems(ControlId id, const std::vector<std::string>& items) {
    auto* list = static_cast<QComboBox*>(widget(id));
    const QSignalBlocker blocker(list);
    list->clear();
    // Qt selects the first item added to an empty list by itself. With signals blocked the logic
    // does not hear of it, so another selection has to be set with showListIndex afterwards.
    for (const std::string& item : items) list->addItem(QString::fromStdString(item));
}

void SettingsForm::showListIndex(ControlId id, int index) {
    auto* list = static_cast<QComboBox*>(widget(id));
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(index);
}

void SettingsForm::showCheckValue(ControlId id, int value) {
    auto* box = static_cast<QCheckBox*>(widget(id));
    const QSignalBlocker blocker(box);
    // 1 is checked and 2 is the greyed middle state; any other value shows as unchecked.
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void SettingsForm::showSliderPosition(ControlId id, int position) {
    auto* slider = static_cast<QSlider*>(widget(id));
    const QSignalBlocker blocker(slider);
    slider->setValue(position);
}

void SettingsForm::showOptionSelected(ControlId id) {
    auto* option = static_cast<QRadioButton*>(widget(id));
    const QSignalBlocker blocker(option);
    // The group clears the option selected before. That one is not blocked, but it sends toggled,
    // and this form listens to clicked only.
    option->setChecked(true);
}

void SettingsForm::showEnabled(ControlId id, bool enabled) {
    QWidget* control = widget(id);
    // A button that greys itself under the focus would hand it to the next control in the chain,
    // the page's first, where the next key would change a value unseen. OK takes it instead,
    // as in other tabbed dialogs, with its focus frame shown.
    if (!enabled && control->hasFocus()) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        widget(C::cmdOk)->setFocus(Qt::OtherFocusReason);
    }
    control->setEnabled(enabled);
}

void SettingsForm::showTab(Tab tab) {
    const QSignalBlocker blocker(tabs());
    tabs()->setCurrentIndex(static_cast<int>(tab));
}

void SettingsForm::placeLeftPixels(ControlId id, int left) {
    // moveLeft keeps the width, where setLeft would stretch the rectangle. As the new left is
    // stored, a later placeAll keeps it.
    places_[id].moveLeft(left);
    place(id);
}

void SettingsForm::placeLeftTwips(ControlId id, int left) {
    places_[id].moveLeft(pixels(left));
    place(id);
}

void SettingsForm::placeForm(int leftTwips, int topTwips) {
    move(pixels(leftTwips), pixels(topTwips));
}

// Read from places_, not from the widget, so it is right before the window is shown; an id without
// an entry gives 0.
int SettingsForm::widthPixels(ControlId id) { return places_[id].width(); }

int SettingsForm::widthTwips(ControlId id) {
    return static_cast<int>(std::lround(places_[id].width() * twipsPerPixelX()));
}

double SettingsForm::twipsPerPixelX() {
    const int dpi = logicalDpiX();
    // An inch has 1440 twips, so 120 dpi gives 12 twips per pixel. Without a usable dpi the value
    // for 96 dpi, 15, stands in and keeps the divisor in pixels above zero.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double SettingsForm::twipsPerPixelY() {
    const int dpi = logicalDpiY();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int SettingsForm::desktopWidthTwips() {
    const QScreen* shown = screen();
    // This is the full screen, panels included. At 15 twips per pixel a width of 1920 gives 28800;
    // without a screen the result is 0.
    return shown ? static_cast<int>(std::lround(shown->geometry().width() * twipsPerPixelX())) : 0;
}

int SettingsForm::desktopHeightTwips() {
    const QScreen* shown = screen();
    return shown ? static_cast<int>(std::lround(shown->geometry().height() * twipsPerPixelY()))
                 : 0;
}

int SettingsForm::formWidthTwips() { return kFormWidthTwips; }

int SettingsForm::formHeightTwips() { return kFormHeightTwips; }

bool SettingsForm::openAddress(const std::string& address) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

bool SettingsForm::openHelpDocument() {
    for (const std::string& candidate : HelpDocumentCandidates(programFolder_.toStdString())) {
        const QFileInfo file(QString::fromStdString(candidate));
        // The first candidate that exists as a file decides: if it cannot be opened, the result is
        // false and later ones are not tried.
        if (file.isFile()) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(file.canonicalFilePath()));
        }
    }
    return false;
}

// A message box is a window of its own, to which Qt passes no font: it is given the dialog's.
void SettingsForm::showWarning(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Ok, this);
    box.setFont(font());
    // Waits until the user dismisses the box, so a handler that warns goes on only after that.
    box.exec();
}

// Calls done directly, because reject is overridden to run the Cancel handler and does not close
// the window itself. The result code is therefore Accepted however the dialog was left, and says
// nothing about whether settings were saved.
void SettingsForm::closeDialog() { done(QDialog::Accepted); }

// Escape and the close box both end the dialog as Cancel does: nothing is written.
void SettingsForm::reject() {
    guarded([this] { logic_->cmdCancel_Click(); });
}

}  // namespace tavro::dialog

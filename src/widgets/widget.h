// HWidget: the base of every visual element. A tree with one root (the active form),
// children in stacking order (first drawn first), geometry relative to the parent. What
// only the root keeps (the window, the display, the stylus bookkeeping, the key codes, the
// frame's pixel base and the timer table) is one RootState that the form at the root owns;
// every widget of the tree reaches it through its root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "device/display_kit/display.h"
#include "device/rect.h"
#include "device/types.h"

// The widgets' texts and names: 255 characters and the terminating zero.
constexpr std::size_t kWidgetTextSize = 256;

class HBitmap;
class HFont;
class HResources;
class HWidget;

// One periodic timer of a timer table.
struct TimerEntry {
    HWidget* target;        // whose OnTimer runs; not owned
    std::uint32_t due;      // clock value at which it next runs
    std::int32_t interval;  // period in milliseconds
};

// The root's own part of the widget record. A tree whose root is no form has none: its
// paints stop as without a display, it draws nothing, its key codes are all 0, its timer
// operations do nothing (AddTimer gives -1) and it can open no window.
struct RootState {
    HWND window = nullptr;       // the top-level window
    Display* display = nullptr;  // the display opened for the window
    std::int32_t pressX = -1;    // where the stylus went down; -1 while it is up
    std::int32_t pressY = -1;
    std::int32_t lastMoveX = -1;  // the last stylus-move position
    std::int32_t lastMoveY = -1;
    KeyMap keyMap = {};                         // the key codes
    std::uint16_t* pixels = nullptr;            // base of the current frame
    std::map<std::int32_t, TimerEntry> timers;  // the tree's timer table, the one that runs

    // The last CreateFormWindow found another running copy. A start that ends because of
    // that is a success; any other failed start is not.
    bool foundRunningCopy = false;
};

struct ColorBytes {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

class HWidget {
  public:
    HWidget();
    // Releases the widget's own lists; destroys no child, font or bitmap list.
    virtual ~HWidget();

    HWidget(const HWidget&) = delete;
    HWidget& operator=(const HWidget&) = delete;

    // --- virtual operations, in the order of the widget record ---------------------------------
    // Composes the widget and its children into the frame; clip is a screen rectangle or
    // null (only dirty widgets are drawn, each whole).
    //
    // A widget that only has pixels of its own overrides Draw and keeps this Paint, which
    // decides what is drawn: the widget whole when dirty, else the part under the clip, then
    // the children. A widget without children that draws itself whole whenever its parent
    // paints it (the button and the labels) derives from HLeafWidget, whose Paint is its Draw.
    virtual void Paint(const Rect* clip);
    // Draws the widget's own pixels; null means the whole widget.
    virtual void Draw(const Rect* clip);
    virtual void OnCreate();
    // Points are in the coordinates of the widget's parent; (-1, -1) means released
    // outside the widget, or moved out of it.
    virtual void OnPointerDown(std::int32_t x, std::int32_t y);
    virtual void OnPointerUp(std::int32_t x, std::int32_t y);
    virtual void OnPointerMove(std::int32_t x, std::int32_t y);
    // Focus navigation with the direction keys; other keys go to the focused child.
    virtual void OnKeyUp(std::int16_t key);
    virtual void OnKeyDown(std::int16_t key);
    virtual void OnTimer(std::int32_t id);
    virtual void OnFocus(bool gained);

    // --- tree ------------------------------------------------------------------------------------
    // Appends the widget as the parent's last child, so the topmost. Called once.
    void AttachTo(HWidget* parent);
    HWidget* GetParent() const { return parent; }
    // Keeps at most 255 characters.
    void SetName(const char16_t* text);
    const char16_t* GetName() const { return name; }

    // --- geometry --------------------------------------------------------------------------------
    // Nothing when unchanged; otherwise marks the widget dirty and repaints.
    void SetPosition(std::int32_t newX, std::int32_t newY);
    // Always mark the widget dirty and repaint, also when unchanged.
    void SetWidth(std::int32_t newWidth);
    void SetHeight(std::int32_t newHeight);
    std::int32_t GetScreenX() const;
    std::int32_t GetScreenY() const;
    Rect GetScreenRect() const;
    Rect GetLocalRect() const;
    std::int32_t GetScreenWidth() const { return displayParams.width; }
    std::int32_t GetScreenHeight() const { return displayParams.height; }
    // Climbs to the root and paints it at once, before returning.
    void Repaint(const Rect* clip);
    // Marks the widget dirty and repaints its screen rectangle.
    void RepaintOwnRect();

    // --- flags -----------------------------------------------------------------------------------
    void SetDirty(bool value) { dirty = value; }
    void SetHidden(bool value) { hidden = value; }
    bool IsHidden() const { return hidden; }
    bool HasFocus() const { return focused; }

    // --- drawing settings ------------------------------------------------------------------------
    void SetTransparentColor(std::uint32_t color) { transparentColor = color; }
    // Nothing when equal; otherwise stores it and repaints the widget's rectangle.
    void SetTransparency(double value);
    // The bitmap list to draw from; may be null; not owned.
    void SetResources(HResources* list);
    // Null when there is no list or no bitmap of that index.
    const HBitmap* GetBitmap(std::int32_t index) const;
    // -1 for a null font (nothing added); otherwise the font's index in the widget's list.
    std::int32_t AddFont(const HFont* font);
    // The font in use (the first added); null when the widget has none.
    const HFont* GetFont() const;

    // 0xRRGGBB split into its bytes.
    static ColorBytes ColorToBytes(std::uint32_t color);
    // 0xRRGGBB to 0xBBGGRR, bits 24 to 31 cleared.
    static std::uint32_t SwapRedBlue(std::uint32_t color);

    // The root's key codes.
    const KeyMap& GetKeyMap() const;
    // The root's state; null when the root is no form.
    RootState* GetRootState();
    const RootState* GetRootState() const;

    // --- painting --------------------------------------------------------------------------------
    // False for a null clip; otherwise out = clip cut to the widget's screen rectangle, and
    // true when that is not empty.
    bool ClipRect(const Rect* clip, Rect& out) const;

    // --- input dispatch (called on the root by the window procedure) -----------------------------
    void DispatchPointerDown(std::int32_t x, std::int32_t y);
    void DispatchPointerUp(std::int32_t x, std::int32_t y);
    void DispatchPointerMove(std::int32_t x, std::int32_t y);
    // Focus bookkeeping on the root of this widget: take gives the focus to child index
    // (-1: the root), drop takes it from child index back to the root.
    void FocusChild(std::int32_t index, bool take);

    // --- the window (root only) ------------------------------------------------------------------
    // Single-instance check, window creation, OpenDisplay. False when another copy runs
    // (it is brought forward and foundRunningCopy is set) or the window or display fails.
    bool CreateFormWindow(HINSTANCE instance);
    bool OpenDisplay();
    void Show();
    // Posts WM_CLOSE to the root's window; callable on any widget of the tree.
    void Close();
    // OnCreate on the form, then on each direct child in list order.
    void NotifyCreate();
    // Tells a screen reader that the widget now shows text (bytes in the ANSI code page),
    // through the root's window (NotifyWinEventText), also before the window opens; nothing
    // in a tree whose root is no form.
    void AnnounceText(const char* shownText) const;
    void CloseDisplay();

    // --- timers (on the table of the widget's root) ----------------------------------------------
    // Registers a periodic timer; returns its id (the smallest free, from 1), or -1 and
    // nothing added for a null target or a tree without a table.
    std::int32_t AddTimer(HWidget* target, std::int32_t interval);
    // An id not in the table does nothing.
    void RemoveTimer(std::int32_t id);
    // Runs at most one timer: the most overdue due one (equal lateness: the lower id).
    void RunDueTimer();
    // The clock reading at which the first of the table's timers is due (the smallest due,
    // compared as RunDueTimer compares it with the clock); none when the table is empty.
    std::optional<std::uint32_t> NextTimerDue() const;

    // --- drawing primitives (coordinates relative to the widget; clip in screen coordinates) ----
    void DrawBitmap(std::int32_t index, std::int32_t atX, std::int32_t atY);
    void DrawBitmapPart(std::int32_t index, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::int32_t atX, std::int32_t atY, const Rect* clip);
    void DrawString(const char* text, std::int32_t atX, std::int32_t atY, std::uint32_t color,
                    const Rect* clip);
    void BlitBitmap(const HBitmap* bitmap, std::int32_t left, std::int32_t top, std::int32_t right,
                    std::int32_t bottom, std::int32_t atX, std::int32_t atY, const Rect* clip);
    void DrawGlyph(const HFont* font, std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom, std::int32_t atX, std::int32_t atY, std::uint32_t color,
                   const Rect* clip);
    static std::uint16_t BlendPixel(std::uint16_t framePixel, std::uint16_t bitmapPixel,
                                    double transparency);

    // --- fields, in the order of the widget record -----------------------------------------------
    HWidget* parent = nullptr;                    // null at the root
    char16_t name[kWidgetTextSize] = u"HWidget";  // the root's name is the window title
    std::int32_t x = 0;                           // relative to the parent's left edge
    std::int32_t y = 0;                           // relative to the parent's top edge
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::vector<const HFont*> fonts;  // not owned
    std::int32_t fontIndex = 0;       // nothing changes it: the first font is used
    HResources* resources = nullptr;  // not owned
    std::vector<HWidget*> children;   // attachment order = stacking order; not owned
    bool dirty = true;                // drawn whole at the next paint
    bool focused = false;
    std::int32_t focusIndex = -1;        // the child holding the focus; -1 = the widget itself
    bool hidden = false;                 // neither painted nor hit by the pointer
    std::uint32_t transparentColor = 0;  // 0xRRGGBB colour key for bitmaps
    double transparency = 0.0;           // 0.0 copies bitmaps; any other value blends them
    // Screen size, orientation, swap effect: the root's from OpenDisplay, a child's copied
    // from its parent at each whole paint.
    DisplayParams displayParams = {0, 0, 0, 1};

  protected:
    HWidget* Root();
    const HWidget* Root() const;
    // This widget's own RootState: the form's; null for every other widget.
    virtual RootState* OwnRootState();
    virtual const RootState* OwnRootState() const;
};

#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace framework {

// Icon glyphs by name, drawn as vector shapes so that no icon font has to be installed. Known
// names: "mic", "pause", "play", "stop", "close", "check", "task_alt", "delete", "lock_open",
// "star", "print", "face", "science", "search", "assignment", "voice", "arrow_upward", "add",
// "keyboard", "mic_none", "keyboard_double_arrow_up", "radio_button_checked", "warning_rounded",
// "chat_bubble_outline", "access_time", "build", "expand_more", "content_paste",
// "lightbulb_outline", "priority_high_rounded", "info_outline", "image",
// "image_not_supported" ("delete" is an outline), the chat and document glyphs of
// kit_icon_glyphs.cpp (the tool icons of the timeline, file types, "check_circle", "cancel",
// "expand_less", "attach_file", "content_copy", the pickers' "chevron_left", "chevron_right",
// "arrow_left", "arrow_right", "calendar_month", "view_day", "keyboard_hide", the device types
// "circle_outlined", "watch_outlined", "looks", "phone_iphone", "android", "device_unknown", the
// device finder's "bluetooth", "link", "new_label_outlined", the debug screen's
// "bluetooth_connected", "bluetooth_disabled", "battery_0_bar" … "battery_6_bar" and
// "battery_full", the scenario components' "dashboard_outlined", "article_outlined", "list",
// "format_list_bulleted", "sell", "trending_up", "image_search", "upload", "upload_file",
// "broken_image", "view_stream", "expand_circle_down", the skill hub's "bar_chart",
// "grid_view", …), and those drawn as one-colour SVG
// assets "assets/icons/<name>.svg" ("category", "group_work", "people", "summarize", "folder",
// "folder_special", "add_comment", "tune", "bug_report", "home", "keyboard_return", "download",
// "refresh", "visibility", "visibility_off", "fullscreen", "minimize", and the scenario
// components' "bolt", "save", "open_in_new", "view_list", "vertical_align_bottom", "smart_button",
// "tab", "widgets", "edit_note", "view_column", "segment", "layers", "toc", "drag_indicator",
// "pin", "notes", "dashboard", the norm drawer's "rocket_launch", the preflight's "swap_vert",
// the profile's "change_circle", "password", "logout", the test-run log's "network_check"),
// which take the colour asked for; the assets are built into the binary. A name with a style
// suffix ("_outlined", "_outline", "_rounded", "_sharp") that has no glyph of its own draws that
// of the name without it. An unknown name draws nothing.
QPixmap kitIconPixmap(const QString& name, const QColor& color, int size, qreal dpr = 1.0);
// The same glyph as an image, drawn anew on each call: callable from any thread.
QImage kitIconImage(const QString& name, const QColor& color, int size, qreal dpr = 1.0);
QIcon kitIcon(const QString& name, const QColor& color, int size);
// A label of `size` × `size` px showing the glyph at the parent's pixel ratio.
QLabel* kitIconLabel(const QString& name, const QColor& color, int size, QWidget* parent);
// The glyph of `size` centred on a `tile` × `tile` px square of `color` at 12 % opacity with
// corners rounded by `radius`: the tinted icon tile of panel titles and questions.
QLabel* kitIconTile(const QString& name, const QColor& color, int size, int tile, int radius,
                    QWidget* parent);
bool isKitIconName(const QString& name);

}  // namespace framework

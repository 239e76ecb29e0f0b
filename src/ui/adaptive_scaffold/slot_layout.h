#pragma once

#include "adaptive_scaffold/breakpoints.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One possible content of a slot. Configs with equal keys are the same content: when the chosen
// config changes to one with the same key, `builder` receives the content that shows and may
// update and return it, so that its state is kept; otherwise it receives nullptr and builds anew.
struct SlotLayoutConfig {
    using Builder = std::function<QWidget*(QWidget* reuse)>;
    QString key;
    Builder builder;
};

using SlotMap = std::vector<std::pair<std::shared_ptr<const Breakpoint>, std::optional<SlotLayoutConfig>>>;

// A slot of the adaptive layout: picks its content by breakpoints and shows it, filling itself.
class SlotLayout : public QWidget {
    Q_OBJECT
public:
    explicit SlotLayout(QString key = {}, QWidget* parent = nullptr);

    static SlotLayoutConfig from(QString key, SlotLayoutConfig::Builder builder);
    // The value of the last active breakpoint in map order; none when none is active.
    static std::optional<SlotLayoutConfig> pickWidget(const QWidget* context, const SlotMap& map);
    // The nearest slot around `widget`; nullptr when it lies in none.
    static SlotLayout* enclosing(const QWidget* widget);

    QString key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    void setMap(SlotMap map) { m_map = std::move(map); }

    // Picks the config for the current window and shows its content.
    void rebuild();

    // The key of the chosen config; "" for the empty content.
    QString chosenKey() const { return m_chosen ? m_chosen->key : QString(); }
    // True when a config with a builder was chosen.
    bool hasChosenBuilder() const { return m_chosen && m_chosen->builder; }
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, 0 }; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showConfig(const std::optional<SlotLayoutConfig>& config);

    QString m_key;
    SlotMap m_map;
    std::optional<SlotLayoutConfig> m_chosen;
    QPointer<QWidget> m_content;
};

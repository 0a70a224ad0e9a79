/*
 * Implements a tool window that shows a model as a tree plus six read-only tables of entities,
 * attributes, relationships, user-defined types, indexes and alternate keys. Each tree node, and
 * the first cell of each table row, stores an object kind and ID in item data roles. Find turns
 * that pair back into a model object for the detail grid, for opening and for deleting. The window
 * listens to the model: Changed and RefreshDesktop only schedule one deferred Refresh, which
 * rebuilds the tree and every table while keeping the current node, the expanded nodes and the
 * sort order. The active page and the tree width are read from the settings file at construction
 * and written on close.
 */
#include "app/explorer/ModelExplorer.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

#include "app/config/SettingsStore.h"
#include "core/AlterKey.h"
#include "core/Attribute.h"
#include "core/DataType.h"
#include "core/DataTypeRules.h"
#include "core/Dates.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "core/tools.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// Section of the settings file that holds the active page and the tree width.
constexpr const char* kFormSection =
    "software\\Morvane\\Veltrand Freeware\\Desktop\\Forms\\Tf_ModelExplorer";

// Data roles that hold the object kind (an ok constant) and the ID; nodes without an object store
// okNone and 0.
constexpr int kKindRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Trims each line, drops the empty ones and joins the rest with single spaces; an all-blank list
// gives an empty string.
QString JoinedText(const TStrings& lines) {
  QStringList parts;
  for (const std::string& line : lines)
    if (!Trim(line).empty()) parts << Q(Trim(line));
  return parts.join(QLatin1Char(' '));
}

QString YesNoText(bool value) {
  return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The icons of the tree and the tables: small pictures drawn once.
enum TIcon : int {
  // icNone yields no icon; every other value is painted once in Icon.
  icNone,
  icEntity,
  icDependentEntity,
  icKey,
  icForeignKey,
  icKeyForeignKey,
  icAttribute,
  icIdentifying,
  icNonIdentifying,
  icDictType,
  icIndex,
  icAlterKey,
  icFolder,
};

// Each icon is painted on a transparent 16x16 pixmap the first time it is asked for, then served
// from the static cache.
QIcon Icon(int icon) {
  static std::unordered_map<int, QIcon> cache;
  if (icon == icNone) return {};
  auto it = cache.find(icon);
  if (it != cache.end()) return it->second;
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font = p.font();
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  // Draws a rounded box in the given colour with one or two bold letters centred in it.
  auto letters = [&](const QColor& fill, const QString& text) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, 2, 16, 12), Qt::AlignCenter, text);
  };
  switch (icon) {
    case icEntity:
    case icDependentEntity:
      p.setPen(QColor(40, 40, 40));
      p.setBrush(QColor(255, 255, 220));
      // Independent entities are square boxes and dependent ones rounded; both get a header line.
      if (icon == icEntity)
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
      else
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 4, 4);
      p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
      break;
    case icKey:
      letters(QColor(255, 220, 90), QStringLiteral("P"));
      break;
    case icForeignKey:
      letters(QColor(170, 210, 255), QStringLiteral("F"));
      break;
    case icKeyForeignKey:
      letters(QColor(190, 235, 160), QStringLiteral("PF"));
      break;
    case icAttribute:
      p.setPen(QColor(90, 90, 90));
      p.setBrush(QColor(235, 235, 235));
      p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
      break;
    case icIdentifying:
    case icNonIdentifying: {
      QPen pen(QColor(30, 30, 30), 1.6);
      // Non-identifying relationships use a dashed line; both kinds end in a filled dot.
      if (icon == icNonIdentifying) pen.setStyle(Qt::DashLine);
      p.setPen(pen);
      p.drawLine(QPointF(1, 8), QPointF(12, 8));
      p.setBrush(Qt::black);
      p.drawEllipse(QRectF(11, 5.5, 5, 5));
      break;
    }
    case icDictType:
      letters(QColor(230, 200, 255), QStringLiteral("T"));
      break;
    case icIndex:
      letters(QColor(210, 210, 210), QStringLiteral("I"));
      break;
    case icAlterKey:
      letters(QColor(255, 200, 170), QStringLiteral("A"));
      break;
    case icFolder:
      p.setPen(QColor(150, 120, 40));
      p.setBrush(QColor(250, 215, 110));
      p.drawRect(QRectF(1.5, 4.5, 13, 9));
      p.drawRect(QRectF(1.5, 2.5, 6, 2));
      break;
    default:
      break;
  }
  p.end();
  // Storing the icon lets later calls skip the painting.
  return cache[icon] = QIcon(pixmap);
}

// PK and FK gives icKeyForeignKey, PK only icKey, FK only icForeignKey, anything else icAttribute.
int AttributeIcon(const TAttribute& a) {
  const bool fk = a.IsForeignKey();
  return a.PK ? (fk ? icKeyForeignKey : icKey) : (fk ? icForeignKey : icAttribute);
}

// The same four cases as AttributeIcon, as text; a plain attribute gives an empty string.
QString KeyText(const TAttribute& a) {
  if (a.PK && a.IsForeignKey()) return QStringLiteral("PK, FK");
  if (a.PK) return QStringLiteral("PK");
  if (a.IsForeignKey()) return QStringLiteral("FK");
  return {};
}

// The pages' captions and their tables' column headers.
struct TPageSpec {
  const char* Caption;
  std::vector<const char*> Columns;
};
// Indexed by TPage, so this order must follow the enum; the pgTree entry has no columns because
// that page is not a table. The empty first header is the column for the icon and the stored kind
// and ID; the rest match the row vectors built in FillTables.
const std::vector<TPageSpec>& PageSpecs() {
  static const std::vector<TPageSpec> kSpecs = {
      {"Tree", {}},
      {"Entities", {"", "Entity name", "Table name", "Note"}},
      {"Attributes", {"", "Entity", "Attribute", "Column", "Datatype", "Note"}},
      {"Relationship", {"", "Name", "Parent entity", "Child entity", "Key"}},
      {"User Defined Types", {"", "Name", "Datatype", "Note"}},
      {"Indexes", {"", "Entity", "Index name", "Index items", "Unique", "Asc/Desc"}},
      {"Alternate Keys", {"", "Entity", "Key Name", "Phys. Key Name", "Key Items"}},
  };
  return kSpecs;
}

// Kind and ID are stored even for folders (okNone, 0), so FillTree can compare any node after a
// rebuild.
QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& text, int icon = icNone,
                      int kind = TModelExplorer::okNone, std::int32_t id = 0) {
  auto* item = new QTreeWidgetItem(parent, {text});
  if (icon != icNone) item->setIcon(0, Icon(icon));
  item->setData(0, kKindRole, kind);
  item->setData(0, kIdRole, id);
  return item;
}

}  // namespace

TModelExplorer::TModelExplorer(TModel& model, std::filesystem::path settingsFile, QWidget* parent)
    : QWidget(parent, Qt::Window), m_Model(model), m_SettingsFile(std::move(settingsFile)) {
  setObjectName(QStringLiteral("modelexplorer"));
  setWindowTitle(QString::fromUtf8(kCaption));
  // Closing, including the close from Destroying, deletes the window.
  setAttribute(Qt::WA_DeleteOnClose);
  m_Pages = new QTabWidget(this);
  m_Pages->setObjectName(QStringLiteral("pages"));

  // The tree page: the tree on the left, the grid or the text box of the node on the right.
  m_Split = new QSplitter(Qt::Horizontal, m_Pages);
  m_Tree = new QTreeWidget(m_Split);
  m_Tree->setObjectName(QStringLiteral("tree"));
  m_Tree->setHeaderHidden(true);
  m_Detail = new QStackedWidget(m_Split);
  m_Grid = new QTableWidget(0, 2, m_Detail);
  m_Grid->setObjectName(QStringLiteral("grid"));
  m_Grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Contents")});
  m_Grid->horizontalHeader()->setStretchLastSection(true);
  m_Grid->verticalHeader()->hide();
  m_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_Grid->setColumnWidth(0, 130);
  m_Text = new QPlainTextEdit(m_Detail);
  m_Text->setObjectName(QStringLiteral("text"));
  m_Text->setReadOnly(true);
  m_Detail->addWidget(m_Grid);
  m_Detail->addWidget(m_Text);
  m_Split->setStretchFactor(1, 1);
  m_Split->setSizes({260, 420});
  m_Pages->addTab(m_Split, QString::fromUtf8(PageSpecs()[pgTree].Caption));
  // A null current item shows an empty text box.
  connect(m_Tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node) { ShowNode(node); });
  // Remembers the tree width after each drag, for SaveSettings.
  connect(m_Split, &QSplitter::splitterMoved, this,
          [this] { m_LastTreeWidth = m_Split->sizes().front(); });
  // Returning to the tree page applies a pending width once the page is laid out. Leaving it,
  // after the tree has been shown and with no width pending, records the current tree width.
  connect(m_Pages, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == pgTree)
      QTimer::singleShot(0, this, &TModelExplorer::ApplyTreeWidth);
    else if (m_TreeSeen && m_TreeWidth <= 0)
      m_LastTreeWidth = m_Split->sizes().front();
  });

  // The pgTree slot stays null; only table pages get a widget, which Table relies on.
  m_Tables.assign(pgCount, nullptr);
  for (int page = pgEntities; page < pgCount; ++page) {
    const TPageSpec& spec = PageSpecs()[static_cast<std::size_t>(page)];
    auto* table = new QTableWidget(0, static_cast<int>(spec.Columns.size()), m_Pages);
    // Example: "Alternate Keys" becomes the object name "alternatekeys".
    table->setObjectName(QString::fromUtf8(spec.Caption).toLower().remove(QLatin1Char(' ')));
    QStringList headers;
    for (const char* c : spec.Columns) headers << QString::fromUtf8(c);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionsClickable(true);
    table->setColumnWidth(0, 26);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(20);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this,
            [this, table, page](const QPoint& at) {
              // Right-clicking selects the row under the pointer; a click below the last row gives
              // -1, which disables Delete.
              const int row = table->rowAt(at.y());
              if (row >= 0) table->selectRow(row);
              QMenu menu(this);
              QAction* del = menu.addAction(QStringLiteral("Delete line"));
              // Delete is also disabled on the placeholder row of an empty table, whose first cell
              // holds no object.
              del->setEnabled(row >= 0 && RowObject(static_cast<TPage>(page), row));
              if (menu.exec(table->viewport()->mapToGlobal(at)) == del)
                DeleteRow(static_cast<TPage>(page), row);
            });
    // Index rows do not open on double click; OpenRow refuses that page as well.
    if (page != pgIndexes)
      connect(table, &QTableWidget::cellDoubleClicked, this,
              [this, page](int row, int) { OpenRow(static_cast<TPage>(page), row); });
    m_Tables[static_cast<std::size_t>(page)] = table;
    m_Pages->addTab(table, QString::fromUtf8(spec.Caption));
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(m_Pages);
  resize(760, 520);
  // The widgets are filled before RestoreSettings picks the page, and the model subscription is
  // taken only after both.
  Refresh();
  RestoreSettings();
  m_Subscription = m_Model.Subscribe(*this);
}

TModelExplorer::~TModelExplorer() {
  // The subscription is ended explicitly before the members are destroyed.
  m_Subscription.Reset();
}

QTableWidget* TModelExplorer::Table(TPage page) const {
  // Returns null for the tree page and any value outside the table pages.
  if (page <= pgTree || page >= pgCount) return nullptr;
  return m_Tables[static_cast<std::size_t>(page)];
}

std::string TModelExplorer::TypeText(std::int32_t dataTypeId, std::int32_t length,
                                     std::int32_t decimal) const {
  // Without a definition, or for an unknown type ID, the text is empty.
  if (!m_Model.Definition) return {};
  const TDataType* type = m_Model.Definition->DataTypes().FindById(dataTypeId);
  return type ? ::TypeText(*type, length, decimal) : std::string();
}

std::string TModelExplorer::AttributeTypeText(const TBase& object) const {
  // The cast is unchecked, so callers must pass an attribute. A user-defined type's name takes
  // precedence over the raw data type.
  const auto& a = static_cast<const TAttribute&>(object);
  if (const TDictType* dict = DictTypeOf(m_Model, a)) return dict->Name;
  return TypeText(a.DataTypeId, a.Length, a.Decimal);
}

// okNone, an unknown kind or an ID no longer in the model all give null.
TBase* TModelExplorer::Find(int kind, std::int32_t id) const {
  switch (kind) {
    case okEntity:
      return m_Model.Entities.FindById(id);
    case okAttribute:
      return m_Model.Attributes.FindById(id);
    case okRelation:
      return m_Model.Relations.FindById(id);
    case okDictType:
      return m_Model.DictTypes.FindById(id);
    case okIndex:
      return m_Model.Indexes.FindById(id);
    case okAlterKey:
      return m_Model.AlterKeys.FindById(id);
    default:
      return nullptr;
  }
}

void TModelExplorer::Refresh() {
  // Clearing the flag makes an already queued deferred refresh skip itself, since its timer checks
  // the flag.
  m_RefreshPending = false;
  ++m_Refreshes;
  FillTree();
  FillTables();
}

void TModelExplorer::FillTree() {
  // The node shown is found again after the rebuild, by its object or its text.
  QTreeWidgetItem* current = m_Tree->currentItem();
  const int currentKind = current ? current->data(0, kKindRole).toInt() : okNone;
  const std::int32_t currentId = current ? current->data(0, kIdRole).toInt() : 0;
  const QString currentText = current ? current->text(0) : QString();
  std::vector<QString> expanded;
  // Expanded nodes are remembered by text only, so after the rebuild every node with that text
  // opens, e.g. every entity's "Attributes" folder once any one was open.
  for (QTreeWidgetItemIterator it(m_Tree); *it; ++it)
    if ((*it)->isExpanded()) expanded.push_back((*it)->text(0));

  // Repaints are suspended during the rebuild and resumed before the selection is restored.
  m_Tree->setUpdatesEnabled(false);
  m_Tree->clear();
  auto* root = new QTreeWidgetItem(m_Tree, {QStringLiteral("Project")});
  root->setIcon(0, Icon(icFolder));

  QTreeWidgetItem* properties = Node(root, QStringLiteral("Properties"), icFolder);
  const TRazitko& s = m_Model.Stamp;
  // The captions end in a space, so "Model " plus the name "Sales" gives "Model Sales".
  for (const auto& [caption, value] :
       {std::pair{"Project ", s.ProjectName}, std::pair{"Model ", s.ModelName},
        std::pair{"Author ", s.Author}, std::pair{"Company ", s.Company},
        std::pair{"Version ", s.Version}, std::pair{"Created ", ShortDateText(s.Created)},
        std::pair{"Updated ", ShortDateText(s.Modified)}})
    Node(properties, QString::fromUtf8(caption) + Q(value));

  // Maps entity IDs to entities for naming owners; an ID not in the model gives an empty name.
  std::unordered_map<std::int32_t, const TEntity*> entities;
  for (const TEntity* e : m_Model.Entities) entities[e->ID] = e;
  auto entityName = [&](std::int32_t id) {
    auto it = entities.find(id);
    return it == entities.end() ? std::string() : it->second->Name;
  };

  QTreeWidgetItem* dictionary = Node(root, QStringLiteral("Dictionary"), icFolder);
  std::unordered_map<std::int32_t, QTreeWidgetItem*> dictNodes;
  for (const TDictType* d : m_Model.DictTypes)
    dictNodes[d->ID] =
        Node(dictionary, Q(d->Name + " " + TypeText(d->DataTypeId, d->Length, d->Decimal)),
             icDictType, okDictType, d->ID);
  // Attributes with DictTypeId 0, or with a type not in the model, are not listed under
  // Dictionary.
  for (const TAttribute* a : m_Model.Attributes) {
    auto it = dictNodes.find(a->DictTypeId);
    if (a->DictTypeId != 0 && it != dictNodes.end())
      Node(it->second, Q(a->Name + "  " + entityName(a->EntityId)), AttributeIcon(*a), okAttribute,
           a->ID);
  }

  QTreeWidgetItem* entityGroup = Node(root, QStringLiteral("Entities"), icFolder);
  std::unordered_map<std::int32_t, QTreeWidgetItem*> attrGroups, indexGroups, parentGroups,
      childGroups;
  // Each entity's group folders are made first, so the loops below can add attributes, indexes and
  // relationships to them by entity ID.
  for (const TEntity* e : m_Model.Entities) {
    QTreeWidgetItem* node =
        Node(entityGroup, Q(e->Name), e->Dependent ? icDependentEntity : icEntity, okEntity, e->ID);
    attrGroups[e->ID] = Node(node, QStringLiteral("Attributes"), icFolder);
    indexGroups[e->ID] = Node(node, QStringLiteral("Indexes"), icFolder);
    QTreeWidgetItem* relations = Node(node, QStringLiteral("Relationship"), icFolder);
    parentGroups[e->ID] = Node(relations, QStringLiteral("Parent relationship"), icFolder);
    childGroups[e->ID] = Node(relations, QStringLiteral("Child relationship"), icFolder);
  }
  QTreeWidgetItem* attributes = Node(root, QStringLiteral("Attributes"), icFolder);
  // Each attribute appears twice: under its entity when that entity exists, and in the top-level
  // list with its entity's name.
  for (const TAttribute* a : m_Model.Attributes) {
    const std::string type = AttributeTypeText(*a);
    if (auto it = attrGroups.find(a->EntityId); it != attrGroups.end())
      Node(it->second, Q(a->Name + " " + type), AttributeIcon(*a), okAttribute, a->ID);
    Node(attributes, Q(a->Name + " " + type + "  " + entityName(a->EntityId)), AttributeIcon(*a),
         okAttribute, a->ID);
  }
  QTreeWidgetItem* indexes = Node(root, QStringLiteral("Indexes"), icFolder);
  for (const TIndex* x : m_Model.Indexes) {
    if (auto it = indexGroups.find(x->EntityId); it != indexGroups.end())
      Node(it->second, Q(x->Name), icIndex, okIndex, x->ID);
    Node(indexes, Q(x->Name + "( " + entityName(x->EntityId) + " )"), icIndex, okIndex, x->ID);
  }
  QTreeWidgetItem* relations = Node(root, QStringLiteral("Relationship"), icFolder);
  for (const TRelace* r : m_Model.Relations) {
    const int icon = r->IsIdentifying() ? icIdentifying : icNonIdentifying;
    // "Parent relationship": those in which the entity is the child.
    if (auto it = parentGroups.find(r->ChildEntityId); it != parentGroups.end())
      Node(it->second, Q(r->Name), icon, okRelation, r->ID);
    // The "Child relationship" folder holds relationships in which the entity is the parent, so a
    // relationship appears under both its entities and in the top-level list.
    if (auto it = childGroups.find(r->ParentEntityId); it != childGroups.end())
      Node(it->second, Q(r->Name), icon, okRelation, r->ID);
    Node(relations, Q(r->Name), icon, okRelation, r->ID);
  }
  root->setExpanded(true);

  QTreeWidgetItem* found = nullptr;
  // One pass restores expansion and looks for the previous node. An object node matches by kind
  // and ID, so an object listed several times is found at its first place in tree order; a node
  // without an object matches by text.
  for (QTreeWidgetItemIterator it(m_Tree); *it; ++it) {
    QTreeWidgetItem* node = *it;
    if (std::find(expanded.begin(), expanded.end(), node->text(0)) != expanded.end())
      node->setExpanded(true);
    if (found || !current) continue;
    const int kind = node->data(0, kKindRole).toInt();
    if (kind != okNone ? (kind == currentKind && node->data(0, kIdRole).toInt() == currentId)
                       : (currentKind == okNone && node->text(0) == currentText))
      found = node;
  }
  m_Tree->setUpdatesEnabled(true);
  // When nothing matches, the detail is reset to an empty text.
  if (found)
    m_Tree->setCurrentItem(found);
  else
    ShowNode(nullptr);
}

// rows, objects and icons hold one entry per row; each row's strings fill the columns from 1 on.
void TModelExplorer::FillTable(TPage page, const std::vector<std::vector<QString>>& rows,
                               const std::vector<std::pair<int, std::int32_t>>& objects,
                               const std::vector<int>& icons) {
  QTableWidget* table = Table(page);
  const int sortColumn = table->horizontalHeader()->sortIndicatorSection();
  const Qt::SortOrder order = table->horizontalHeader()->sortIndicatorOrder();
  const bool sorted = table->isSortingEnabled();
  // Sorting is off while filling; otherwise rows would move as their cells are set.
  table->setSortingEnabled(false);
  table->clearContents();
  // An empty table shows one empty row.
  table->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    auto* first = new QTableWidgetItem;
    first->setIcon(Icon(icons[r]));
    first->setData(kKindRole, objects[r].first);
    first->setData(kIdRole, objects[r].second);
    table->setItem(row, 0, first);
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      table->setItem(row, static_cast<int>(c) + 1, new QTableWidgetItem(rows[r][c]));
  }
  // Rows stay in model order until a header is clicked; a chosen order is kept.
  if (sorted)
    table->horizontalHeader()->setSortIndicator(sortColumn, order);
  else
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  table->setSortingEnabled(true);
  // Columns widen to their longest text (the last one stretches); a width the user chose
  // wider is kept.
  for (int c = 1; c + 1 < table->columnCount(); ++c) {
    const int chosen = table->columnWidth(c);
    table->resizeColumnToContents(c);
    if (table->columnWidth(c) < chosen) table->setColumnWidth(c, chosen);
  }
}

void TModelExplorer::FillTables() {
  std::unordered_map<std::int32_t, const TEntity*> entities;
  for (const TEntity* e : m_Model.Entities) entities[e->ID] = e;
  auto entityName = [&](std::int32_t id) {
    auto it = entities.find(id);
    return it == entities.end() ? QString() : Q(it->second->Name);
  };
  std::unordered_map<std::int32_t, const TAttribute*> attributes;
  for (const TAttribute* a : m_Model.Attributes) attributes[a->ID] = a;

  std::vector<std::vector<QString>> rows;
  std::vector<std::pair<int, std::int32_t>> objects;
  std::vector<int> icons;
  auto reset = [&] {
    rows.clear();
    objects.clear();
    icons.clear();
  };

  for (const TEntity* e : m_Model.Entities) {
    rows.push_back({Q(e->Name), Q(e->TableName), JoinedText(e->Notes)});
    objects.emplace_back(okEntity, e->ID);
    icons.push_back(e->Dependent ? icDependentEntity : icEntity);
  }
  FillTable(pgEntities, rows, objects, icons);

  reset();
  for (const TAttribute* a : m_Model.Attributes) {
    rows.push_back({entityName(a->EntityId), Q(a->Name), Q(a->ColName), Q(AttributeTypeText(*a)),
                    Q(a->Notes)});
    objects.emplace_back(okAttribute, a->ID);
    icons.push_back(AttributeIcon(*a));
  }
  FillTable(pgAttributes, rows, objects, icons);

  // The foreign-key columns each relationship feeds, in attribute order.
  std::unordered_map<std::int32_t, QStringList> fkColumns;
  for (const TAttribute* a : m_Model.Attributes)
    if (a->RelationFkId != 0) fkColumns[a->RelationFkId] << Q(a->ColName);
  reset();
  for (const TRelace* r : m_Model.Relations) {
    rows.push_back({Q(r->Name), entityName(r->ParentEntityId), entityName(r->ChildEntityId),
                    fkColumns[r->ID].join(QLatin1Char(','))});
    objects.emplace_back(okRelation, r->ID);
    icons.push_back(r->IsIdentifying() ? icIdentifying : icNonIdentifying);
  }
  FillTable(pgRelations, rows, objects, icons);

  reset();
  for (const TDictType* d : m_Model.DictTypes) {
    rows.push_back({Q(d->Name), Q(TypeText(d->DataTypeId, d->Length, d->Decimal)), Q(d->Notes)});
    objects.emplace_back(okDictType, d->ID);
    icons.push_back(icDictType);
  }
  FillTable(pgDictTypes, rows, objects, icons);

  reset();
  for (const TIndex* x : m_Model.Indexes) {
    rows.push_back({entityName(x->EntityId), Q(x->Name), Q(x->Caption),
                    x->Unique ? QStringLiteral("Yes") : QString(),
                    x->Descending ? QStringLiteral("Desc") : QStringLiteral("Asc")});
    objects.emplace_back(okIndex, x->ID);
    icons.push_back(icIndex);
  }
  FillTable(pgIndexes, rows, objects, icons);

  reset();
  for (const TAlterKey* k : m_Model.AlterKeys) {
    QStringList items;
    // Key items whose attribute is no longer in the model are left out.
    for (const TAlterKeyItem* item : AlterKeyItemsOf(m_Model, k->ID))
      if (auto it = attributes.find(item->AttributeId); it != attributes.end())
        items << Q(it->second->Name);
    rows.push_back(
        {entityName(k->EntityId), Q(k->Name), Q(k->AlterKeyName), items.join(QLatin1Char(','))});
    objects.emplace_back(okAlterKey, k->ID);
    icons.push_back(icAlterKey);
  }
  FillTable(pgAlterKeys, rows, objects, icons);
}

TBase* TModelExplorer::RowObject(TPage page, int row) const {
  QTableWidget* table = Table(page);
  // Returns null for the tree page, an out-of-range row, the placeholder row of an empty table, or
  // an object no longer in the model.
  if (!table || row < 0 || row >= table->rowCount()) return nullptr;
  const QTableWidgetItem* first = table->item(row, 0);
  if (!first) return nullptr;
  return Find(first->data(kKindRole).toInt(), first->data(kIdRole).toInt());
}

void TModelExplorer::ShowNode(QTreeWidgetItem* node) {
  TBase* object =
      node ? Find(node->data(0, kKindRole).toInt(), node->data(0, kIdRole).toInt()) : nullptr;
  std::vector<std::pair<QString, QString>> rows;
  // The detail rows depend on the object's dynamic type; a null object falls through to the text
  // box below.
  if (auto* e = dynamic_cast<TEntity*>(object)) {
    rows = {{"Entity name", Q(e->Name)},
            {"Table name", Q(e->TableName)},
            {"Generate", YesNoText(e->Generate)},
            {"Note", JoinedText(e->Notes)}};
  } else if (auto* d = dynamic_cast<TDictType*>(object)) {
    rows = {{"Name", Q(d->Name)},
            {"Datatype", Q(TypeText(d->DataTypeId, d->Length, d->Decimal))},
            {"Check", Q(d->Check)},
            {"Default", Q(d->Default)},
            {"Note", Q(d->Notes)}};
  } else if (auto* x = dynamic_cast<TIndex*>(object)) {
    const TEntity* owner = m_Model.Entities.FindById(x->EntityId);
    rows = {{"Name", Q(x->Name)},
            {"Entity name", owner ? Q(owner->Name) : QString()},
            {"Items", Q(x->Caption)},
            {"Unique", YesNoText(x->Unique)},
            {"Asc/Desc", x->Descending ? QStringLiteral("Desc") : QStringLiteral("Asc")}};
  } else if (auto* r = dynamic_cast<TRelace*>(object)) {
    const TEntity* parent = m_Model.Entities.FindById(r->ParentEntityId);
    const TEntity* child = m_Model.Entities.FindById(r->ChildEntityId);
    QStringList fk;
    // Foreign-key columns are collected by scanning all attributes, as FillTables does.
    for (const TAttribute* a : m_Model.Attributes)
      if (a->RelationFkId == r->ID) fk << Q(a->ColName);
    rows = {{"Name", Q(r->Name)},
            {"Parent entity", parent ? Q(parent->Name) : QString()},
            {"Child entity", child ? Q(child->Name) : QString()},
            {"Foreign key", fk.join(QLatin1Char(','))},
            {"Datatype",
             r->IsIdentifying() ? QStringLiteral("Identifying") : QStringLiteral("Specifying")}};
  } else if (auto* a = dynamic_cast<TAttribute*>(object)) {
    const TEntity* owner = m_Model.Entities.FindById(a->EntityId);
    rows = {{"Name", Q(a->Name)},
            {"Column name", Q(a->ColName)},
            {"Entity", owner ? Q(owner->Name) : QString()},
            {"Datatype", Q(AttributeTypeText(*a))},
            {"Key", KeyText(*a)},
            {"Default", Q(EffectiveDefault(m_Model, *a))},
            {"Check", Q(EffectiveCheck(m_Model, *a))},
            {"Constraint", Q(a->CheckConstraint)},
            {"Def.", Q(a->Def)},
            {"Def2.", Q(a->UserDef)},
            {"Description", Q(a->Description)}};
  }
  if (!object) {
    // A node without an object shows its text.
    m_Text->setPlainText(node ? node->text(0) : QString());
    m_Detail->setCurrentWidget(m_Text);
    return;
  }
  m_Grid->setRowCount(static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    m_Grid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(rows[i].first));
    m_Grid->setItem(static_cast<int>(i), 1, new QTableWidgetItem(rows[i].second));
  }
  m_Detail->setCurrentWidget(m_Grid);
}

void TModelExplorer::OpenRow(TPage page, int row) {
  // Does nothing without an OpenObject handler; when the handler returns true, the window
  // refreshes at once.
  if (page == pgIndexes || !OpenObject) return;
  TBase* object = RowObject(page, row);
  if (!object) return;
  if (OpenObject(*object)) Refresh();
}

bool TModelExplorer::DeleteRow(TPage page, int row) {
  TBase* object = RowObject(page, row);
  if (!object) return false;
  // The ID is taken before deletion; the name is read in the confirmation, which runs before any
  // deletion.
  const std::int32_t id = object->ID;
  auto confirmed = [&](const char* message) {
    // Only Yes confirms; No and Cancel both leave the model unchanged.
    return UserInteraction().ShowMessage(TMessageKind::Warning, Format(message, object->Name),
                                         mbYes | mbNo | mbCancel) == TModalResult::Yes;
  };
  switch (page) {
    case pgEntities:
      if (!confirmed(kMsgDeleteEntity)) return false;
      DeleteEntity(m_Model, id);
      break;
    case pgAttributes:
      // A foreign-key attribute is refused with an error, without asking.
      if (static_cast<TAttribute*>(object)->IsForeignKey()) {
        UserInteraction().ShowMessage(TMessageKind::Error, kMsgDeleteForeignKey, mbOK);
        return false;
      }
      if (!confirmed(kMsgDeleteAttribute)) return false;
      DeleteAttribute(m_Model, id);
      break;
    case pgRelations:
      if (!confirmed(kMsgDeleteRelation)) return false;
      DeleteRelationship(m_Model, id);
      break;
    case pgDictTypes:
      if (!confirmed(kMsgDeleteDictType)) return false;
      DeleteDictType(m_Model, id);
      break;
    case pgIndexes:
      if (!confirmed(kMsgDeleteIndex)) return false;
      DeleteIndex(m_Model, id);
      break;
    case pgAlterKeys:
      if (!confirmed(kMsgDeleteAlterKey)) return false;
      DeleteAlterKey(m_Model, id);
      break;
    default:
      return false;
  }
  // The designer rebuilds its shapes from the model; then every table is refreshed.
  m_Model.SetModified(true);
  m_Model.Notify(&IModelListener::RefreshDesktop);
  // This immediate Refresh clears the pending flag, so refreshes scheduled by the notifications
  // are dropped.
  Refresh();
  return true;
}

void TModelExplorer::ScheduleRefresh() {
  // Changes come in bursts (a deletion marks the model several times): one refresh after
  // them, once control is back in the event loop.
  if (m_RefreshPending) return;
  m_RefreshPending = true;
  QTimer::singleShot(0, this, [this] {
    // Skipped when Refresh already ran or Destroying cleared the flag.
    if (m_RefreshPending) Refresh();
  });
}

void TModelExplorer::Changed(TModel&) {
  ScheduleRefresh();
}

void TModelExplorer::RefreshDesktop(TModel&) {
  ScheduleRefresh();
}

void TModelExplorer::Destroying(TModel&) {
  // The model goes (its designer closes): the window goes with it.
  m_Subscription.Reset();
  m_RefreshPending = false;
  m_Tree->clear();
  for (QTableWidget* t : m_Tables)
    if (t) t->setRowCount(0);
  // close runs closeEvent, which saves the settings; the window is then deleted.
  close();
}

void TModelExplorer::RestoreSettings() {
  TSettingsStore store;
  store.LoadFromFile(m_SettingsFile);
  const int page = store.ReadInteger(kFormSection, "ActivePage", pgTree);
  // A stored page outside 0 to pgCount - 1 is ignored.
  if (page >= 0 && page < pgCount) m_Pages->setCurrentIndex(page);
  // The stored width stays pending until ApplyTreeWidth can use it; a negative value becomes 0,
  // meaning none.
  m_TreeWidth = std::max(0, store.ReadInteger(kFormSection, "TreeWidth", 0));
}

void TModelExplorer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The splitter has its width once the shown window is laid out.
  QTimer::singleShot(0, this, &TModelExplorer::ApplyTreeWidth);
}

void TModelExplorer::ApplyTreeWidth() {
  // Acts only while the tree page is visible; otherwise the width stays pending for the next
  // visit.
  if (!m_Split->isVisible()) return;
  m_TreeSeen = true;
  if (m_TreeWidth <= 0) return;
  // Example: splitter 700 wide, handle 6, stored width 250: the sizes become 250 and 444.
  const int total = m_Split->width() - m_Split->handleWidth();
  m_Split->setSizes({m_TreeWidth, std::max(1, total - m_TreeWidth)});
  // Cleared so the stored width is applied only once.
  m_TreeWidth = 0;
}

void TModelExplorer::SaveSettings() const {
  TSettingsStore store;
  store.LoadFromFile(m_SettingsFile);
  store.WriteInteger(kFormSection, "ActivePage", m_Pages->currentIndex());
  // A width not yet applied, else the tree's, else the one it had when last shown.
  int width = m_TreeWidth;
  if (width <= 0 && m_Split->isVisible()) width = m_Split->sizes().front();
  if (width <= 0) width = m_LastTreeWidth;
  // With no known width, nothing is written and the previous stored value stays.
  if (width > 0) store.WriteInteger(kFormSection, "TreeWidth", width);
  store.SaveToFile(m_SettingsFile);
}

void TModelExplorer::closeEvent(QCloseEvent* event) {
  // Settings are saved on every close, including the one Destroying triggers.
  SaveSettings();
  QWidget::closeEvent(event);
}

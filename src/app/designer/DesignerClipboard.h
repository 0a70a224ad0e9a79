#pragma once
// Cut, copy and paste between designer windows through the application's clipboard store.
// Copy also puts the selection's DDL (the definition's preview templates) as text and its
// picture on the desktop clipboard, for SQL editors and documents; models exchange objects
// only through the store.
//
//   CopySelection(designer, global);
//   PasteStore(other, global.Clipboard(), global, true, std::nullopt);

#include <optional>
#include <string>
#include <vector>

#include "core/Point.h"

class TBase;
class TDesignerContext;
class TDesignerWindow;
class TGlobal;
class TSchranka;

// The model objects of the selected entity and note shapes in selection order (the
// focused shape when nothing is selected).
std::vector<const TBase*> SelectedObjects(TDesignerContext& view);
// Copies the selection into the application's store and the desktop clipboard. False
// when the selection holds no entity and no note.
bool CopySelection(TDesignerWindow& designer, TGlobal& global);
// Copies, then deletes the selection as the designer's deletion does (with its questions).
void CutSelection(TDesignerWindow& designer, TGlobal& global);
// Pastes a store into the designer's model and shows it with the pasted entities and
// notes selected; nothing for an empty store.
void PasteStore(TDesignerWindow& designer, TSchranka& store, TGlobal& global, bool rename,
                std::optional<TPoint> at);
// The DDL of the store's copied entities and their relationships, from the preview
// templates of the model's definition (empty without a definition).
std::string SelectionDDL(TDesignerWindow& designer, const std::vector<const TBase*>& objects);

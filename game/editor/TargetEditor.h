#pragma once
#include "game/editor/FieldTable.h"
#include "game/registry/Editor.h"

// An inspector of one object it does not own. Its fields come from one
// table: reading, writing and the panel all run its rows.
template <typename T>
class TargetEditor : public Editor
{
public:
    using Field = EditorField<T>;
    using Table = FieldTable<T>;

    TargetEditor(const std::string& name, T* pTarget, const Table& fields = NoFields())
        : Editor(name), m_pTarget(pTarget), m_pFields(&fields)
    {
    }

    void Deserialize(const rapidjson::Value& value) override { m_pFields->Read(*this, value); }
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        m_pFields->Write(*this, object, allocator);
    }
    void DrawContents() override { m_pFields->Draw(*this); }

    T* GetTarget() const { return m_pTarget; }
    const Table& GetFields() const { return *m_pFields; }

protected:
    static const Table& NoFields()
    {
        static const Table none;
        return none;
    }

    T* m_pTarget;
    const Table* m_pFields;
};

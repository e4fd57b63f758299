// A push/pop stack of one render attribute (a matrix, a blend switch, a colour, a texture):
// users change an attribute as a bracket, Push, SetTop with their value, draw, Pop, so the value
// below comes back afterwards. One handler can be told after every SetTop and Pop. The base
// value pushed at construction stays: popping it is refused. Main thread only; the handler runs
// under the functor's own lock.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

template <class T>
class IAttributeStack
{
public:
    virtual ~IAttributeStack() = default;
    // The value in force.
    virtual T* GetTop() = 0;
    // Replaces the value in force and tells the handler.
    virtual void SetTop(const T& value) = 0;
    // Keeps the value in force below a copy of it; the handler is not told.
    virtual void Push() = 0;
    // Brings back the value below and tells the handler.
    virtual void Pop() = 0;
    virtual CFunctorSingle& GetChangedFunctor() = 0;
};

template <class T>
class TAttributeStack : public IAttributeStack<T>
{
public:
    // Room for a few brackets inside one another before the storage grows.
    static constexpr int FIRST_CAPACITY = 5;
    static constexpr float GROWTH = 1.5f;

    explicit TAttributeStack(const T& initial) : m_vValues(FIRST_CAPACITY, GROWTH)
    {
        m_vValues.PushBack(initial);
        m_Changed.Call();
    }
    ~TAttributeStack() override { m_Changed.Unbind(); }
    TAttributeStack(const TAttributeStack&) = delete;
    TAttributeStack& operator=(const TAttributeStack&) = delete;

    T* GetTop() override { return &m_vValues[m_vValues.GetCount() - 1]; }
    const T* GetTop() const { return &m_vValues[m_vValues.GetCount() - 1]; }

    void SetTop(const T& value) override
    {
        *GetTop() = value;
        m_Changed.Call();
    }

    void Push() override
    {
        // A copy first: growing moves the element the reference would name.
        const T top = *GetTop();
        m_vValues.PushBack(top);
    }

    void Pop() override
    {
        if (m_vValues.GetCount() > 1)
            m_vValues.RemoveAt(m_vValues.GetCount() - 1);
        else
            ORVEX_REPORT("TAttributeStack::Pop", "The base value of an attribute stack cannot be popped !");
        m_Changed.Call();
    }

    CFunctorSingle& GetChangedFunctor() override { return m_Changed; }

    // Values held, the base one included (1 between brackets).
    int GetCount() const { return m_vValues.GetCount(); }
    int GetCapacity() const { return m_vValues.GetCapacity(); }

private:
    CVectorSimple<T> m_vValues; // the last one is the top
    CFunctorSingle m_Changed;
};

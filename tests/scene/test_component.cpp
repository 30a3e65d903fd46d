// Ownership and free notification between components.
#include "Component.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using scene::Component;
using scene::Operation;

namespace {

// Event log shared by every Sonda; it outlives each test, so each test clears it before use and
// the expected sequences only hold if nothing else logs in between.
std::vector<std::string> gEventos;

class Sonda : public Component {
public:
    explicit Sonda(std::string nome, Component* owner = nullptr) : Component(owner) { SetName(std::move(nome)); }
    // The log line runs in the derived destructor, before the Component base destructor, so an
    // owner's "destroi" entry comes before those of the components it owns.
    ~Sonda() override
    {
        Destroying();
        gEventos.push_back("destroi " + Name());
    }
    // Component this probe watches; Notification nulls it when that component reports its removal,
    // so the test can check that nothing dangles.
    Component* Visto = nullptr;

protected:
    // Only opRemove is logged and acted on; other operations pass silently.
    void Notification(Component* c, Operation op) override
    {
        if (op == Operation::opRemove) {
            gEventos.push_back(Name() + " soube de " + c->Name());
            if (c == Visto)
                Visto = nullptr;
        }
    }
};

} // namespace

TEST(Component, TheOwnerFreesWhatItOwnsAndHearsOfEachRemoval)
{
    gEventos.clear();
    {
        Sonda dono("dono");
        auto* a = new Sonda("a", &dono);
        // b is never deleted here; dono frees it when the scope ends, which produces the final
        // "destroi b".
        new Sonda("b", &dono);
        EXPECT_EQ(dono.ComponentCount(), 2);
        // Deleting a owned component first logs its own destruction, then takes it out of its
        // owner's list and tells the owner, giving the two entries in that order.
        delete a;
        EXPECT_EQ(dono.ComponentCount(), 1);
        EXPECT_THAT(gEventos, ::testing::ElementsAre("destroi a", "dono soube de a"));
        // Cleared so the check after the scope sees only the events of dono's destruction.
        gEventos.clear();
    }
    // During the owner's own destruction its notification is no longer its own.
    EXPECT_THAT(gEventos, ::testing::ElementsAre("destroi dono", "destroi b"));
}

TEST(Component, FreeNotificationTellsBothSidesAndCanBeWithdrawn)
{
    gEventos.clear();
    Sonda gerente("gerente");
    auto* cena = new Sonda("cena");
    gerente.Visto = cena;
    cena->FreeNotification(&gerente);
    delete cena;
    EXPECT_EQ(gerente.Visto, nullptr);
    EXPECT_THAT(gEventos, ::testing::Contains("gerente soube de cena"));

    gEventos.clear();
    auto* outra = new Sonda("outra");
    outra->FreeNotification(&gerente);
    outra->RemoveFreeNotification(&gerente);
    delete outra;
    EXPECT_THAT(gEventos, ::testing::ElementsAre("destroi outra"));

    // The watcher dying first leaves no dangling link behind.
    auto* vigia = new Sonda("vigia");
    Sonda alvo("alvo");
    alvo.FreeNotification(vigia);
    delete vigia;
    gEventos.clear();
}

TEST(Component, StateFlags)
{
    Component c;
    EXPECT_EQ(c.State(), 0);
    c.SetDesigning(true);
    EXPECT_TRUE(c.Designing());
    c.BeginLoading();
    EXPECT_TRUE(c.State() & scene::csLoading);
    c.Loaded();
    EXPECT_FALSE(c.State() & scene::csLoading);
    c.SetDesigning(false);
    EXPECT_EQ(c.State(), 0);
}

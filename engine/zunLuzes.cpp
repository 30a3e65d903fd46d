/*
 * Each light wraps one scene light source made by the manager. Getters read it through Leitura,
 * which gives a shared default when the reference is null, and setters do nothing then. Carrying
 * the light on the player goes through the player's PrenderLuz and SoltarLuz. The destructor
 * deletes the source only while the manager still counts it in the scene.
 */
#include "zunLuzes.h"

#include "LightSource.h"

TZunLuz::TZunLuz(TZunGerenteBase* gerente) : TZunLuzBase(gerente)
{
    FFonteLuz = static_cast<scene::LightSource*>(gerente->CriarObjetoMisc(scene::ClassOf<scene::LightSource>()));
    AplicarPadroes();
}

TZunLuz::~TZunLuz()
{
    // A source hanging under the camera went with the player's body.
    if (FFonteLuz && Gerente()->PertenceACena(FFonteLuz))
        delete FFonteLuz;
    FFonteLuz = nullptr;
}

const scene::LightSource& TZunLuz::Leitura() const
{
    // Built once and shared by all lights; it is only read through a const reference.
    static const scene::LightSource padrao;
    return FFonteLuz ? *FFonteLuz : padrao;
}

TColorVector TZunLuz::GetAmbiente() { return Leitura().Ambient(); }
float TZunLuz::GetAtenuacaoConstante() { return Leitura().ConstAttenuation(); }
float TZunLuz::GetAtenuacaoLinear() { return Leitura().LinearAttenuation(); }
float TZunLuz::GetAtenuacaoQuadratica() { return Leitura().QuadraticAttenuation(); }
TColorVector TZunLuz::GetDifusa() { return Leitura().Diffuse(); }
TAffineVector TZunLuz::GetDirecao() { return Leitura().Direction(); }
bool TZunLuz::GetAcesa() { return Leitura().Shining(); }
TAffineVector TZunLuz::GetPosicao() { return Leitura().Position(); }
float TZunLuz::GetAnguloSpot() { return Leitura().SpotCutOff(); }
float TZunLuz::GetExpoenteSpot() { return Leitura().SpotExponent(); }
scene::TLightStyle TZunLuz::GetEstilo() { return Leitura().LightStyle(); }
TAffineVector TZunLuz::GetTopo() { return Leitura().Up(); }

void TZunLuz::SetAmbiente(const TColorVector& cor)
{
    if (FFonteLuz)
        FFonteLuz->SetAmbient(cor);
}

void TZunLuz::SetAtenuacaoConstante(float valor)
{
    if (FFonteLuz)
        FFonteLuz->SetConstAttenuation(valor);
}

void TZunLuz::SetAtenuacaoLinear(float valor)
{
    if (FFonteLuz)
        FFonteLuz->SetLinearAttenuation(valor);
}

void TZunLuz::SetAtenuacaoQuadratica(float valor)
{
    if (FFonteLuz)
        FFonteLuz->SetQuadraticAttenuation(valor);
}

void TZunLuz::SetDifusa(const TColorVector& cor)
{
    if (FFonteLuz)
        FFonteLuz->SetDiffuse(cor);
}

void TZunLuz::SetDirecao(const TAffineVector& v)
{
    if (FFonteLuz)
        FFonteLuz->SetDirection(v);
}

void TZunLuz::SetAcesa(bool valor)
{
    if (FFonteLuz)
        FFonteLuz->SetShining(valor);
}

// True calls PrenderLuz every time and then zeroes the position; False detaches only a light that
// is attached, so a repeated False changes nothing.
void TZunLuz::SetPresaAoJogador(bool valor)
{
    if (valor) {
        Gerente()->GetJogador()->PrenderLuz(this);
        SetPosicao(TAffineVector(0.0f));
    } else if (FPresaAoJogador) {
        Gerente()->GetJogador()->SoltarLuz(this);
    }
    // The flag is recorded last, so the False branch can still see whether the light was attached.
    FPresaAoJogador = valor;
}

void TZunLuz::SetPosicao(const TAffineVector& v)
{
    if (FFonteLuz)
        FFonteLuz->SetPosition(v);
}

void TZunLuz::SetAnguloSpot(float valor)
{
    // The source itself refuses cut-offs other than 0..90 and 180.
    if (FFonteLuz)
        FFonteLuz->SetSpotCutOff(valor);
}

void TZunLuz::SetExpoenteSpot(float valor)
{
    if (FFonteLuz)
        FFonteLuz->SetSpotExponent(valor);
}

void TZunLuz::SetEstilo(scene::TLightStyle estilo)
{
    if (FFonteLuz)
        FFonteLuz->SetLightStyle(estilo);
}

void TZunLuz::SetTopo(const TAffineVector& v)
{
    if (FFonteLuz)
        FFonteLuz->SetUp(v);
}

// Black ambient, white diffuse, facing +z, at the origin and switched off: a new light stays dark
// until something sets Acesa.
void TZunLuz::AplicarPadroes()
{
    SetAmbiente(TColorVector(0.0f, 0.0f, 0.0f, 1.0f));
    SetDifusa(TColorVector(1.0f, 1.0f, 1.0f, 1.0f));
    SetDirecao(TAffineVector(0.0f, 0.0f, 1.0f));
    SetPosicao(TAffineVector(0.0f));
    SetAcesa(false);
}

// Placeholder until the virtual module lands.
int main()
{
    return 1;
}
